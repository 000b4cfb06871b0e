// The command line: --help and --version answer on standard output without a
// window, a wrong command line gets the usage on standard error and status 2,
// and a file named on it is open when the editor starts, or told unreadable.
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "tests/e2e/editor_driver.h"

namespace {

TEST(CommandLine, OptionsAnswerWithoutADisplayAndWrongOnesGetTheUsage) {
    Workdir dir(false);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out_starts, err_has;
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: zarvo-avatar-editor [OPTION]... [FILE]\n", ""},
        {{"-h"}, 0, "Usage: zarvo-avatar-editor", ""},
        {{"-?"}, 0, "Usage: zarvo-avatar-editor [OPTION]... [FILE]\n", ""},
        {{"/?", "a.pcx"}, 0, "Usage: zarvo-avatar-editor [OPTION]... [FILE]\n", ""},
        {{"--version"}, 0, "zarvo-avatar-editor " ZARVO_VERSION "\n", ""},
        {{"a.pcx", "--version"}, 0, "zarvo-avatar-editor " ZARVO_VERSION "\n", ""},
        {{"--colour=red"}, 2, "", "unrecognized option '--colour=red'"},
        {{"-x", "a.pcx"}, 2, "", "unrecognized option '-x'"},
        {{"a.pcx", "b.pcx"}, 2, "", "'b.pcx' is one too many"},
        {{"--scale", "5"}, 2, "", "the window scale must be 1, 2, 3 or 4, not '5'"},
        {{"--scale=0"}, 2, "", "must be 1, 2, 3 or 4, not '0'"},
        {{"--scale", "2x"}, 2, "", "not '2x'"},
        {{"a.pcx", "--scale"}, 2, "", "option '--scale' needs a value"},
        {{"--scale", "3", "--version"}, 0, "zarvo-avatar-editor " ZARVO_VERSION "\n", ""},
    };
    for (const Case &c : cases) {
        std::string shown;
        for (const std::string &a : c.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        Finished run;
        // Without DISPLAY, a program that tried to open a window would fail.
        ASSERT_TRUE(run_to_end(ZARVO_EDITOR_BINARY, c.args, dir.path(), &run));
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.status == 0) {
            EXPECT_EQ(run.out.compare(0, c.out_starts.size(), c.out_starts), 0) << run.out;
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(c.err_has), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("Usage: zarvo-avatar-editor [OPTION]... [FILE]"),
                      std::string::npos)
                << run.err;
        }
    }
}

// Without a display to open its window on, the editor says why: which
// display it tried, or that none is named, and the system's error.
TEST(CommandLine, NoDisplayIsToldWithTheDisplayAndTheReason) {
    Workdir dir(false);
    Finished run;
    ASSERT_TRUE(run_to_end(ZARVO_EDITOR_BINARY, {}, dir.path(), &run));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("Can't initialise Allegro! The window system could not be reached (no "
                           "display named: DISPLAY is not set)"),
              std::string::npos)
        << run.err;
    ASSERT_TRUE(
        run_to_end("/usr/bin/env", {"DISPLAY=:987", ZARVO_EDITOR_BINARY}, dir.path(), &run));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("Can't initialise Allegro! The window system could not be reached "
                           "(display \":987\": "),
              std::string::npos)
        << run.err;
}

// The editor started with an avatar file's name, relative to its working
// directory; the name has letters beyond ASCII, which the title keeps.
class OpenAtStart : public EditorTest {
  protected:
    OpenAtStart() {
        starts_empty = false;
        editor_args = {"stärt.pcx"};
    }
    void SetUp() override {
        // Frame 0 in quadrants of four game colours, made by ImageMagick and
        // netpbm before the editor starts.
        ASSERT_TRUE(run_command("cd '" + dir.path() +
                                "' && /usr/bin/convert -size 256x58 xc:black +antialias" +
                                quadrant_drawing(64, 58) +
                                " -depth 8 start.ppm && ppmtopcx -8bit start.ppm > stärt.pcx "
                                "2>/dev/null"));
        EditorTest::SetUp();
    }
};

TEST_F(OpenAtStart, FileIsOpenWithItsNameAndPixels) {
    ASSERT_TRUE(title_becomes(title_for("stärt.pcx", false)));
    FrameModel model;
    model.fill_rect(0, 0, 31, 28, RED);
    model.fill_rect(32, 0, 63, 28, BLUE);
    model.fill_rect(0, 29, 31, 57, GREEN);
    model.fill_rect(32, 29, 63, 57, YELLOW);
    EXPECT_TRUE(frame_shows(model));
    EXPECT_TRUE(editor_responds()) << "a box is open";
}

class OpenUnreadableAtStart : public EditorTest {
  protected:
    OpenUnreadableAtStart() {
        starts_empty = false;
        editor_args = {"nothing.pcx"};
    }
};

TEST_F(OpenUnreadableAtStart, IsToldThenTheEditorIsEmpty) {
    AlertBox box;
    ASSERT_TRUE(wait_for(alert_is(
        1,
        {"Could not read the avatar file:", dir.file("nothing.pcx"), "No such file or directory"},
        &box)));
    click_button(box, 0);
    ASSERT_TRUE(wait_for(no_alert()));
    EXPECT_TRUE(wait_for(pixel_is(150, 200, palette_rgb(0, 0, 16)))) << "no avatar is open";
    EXPECT_EQ(title(), "Zarvo Avatar Editor");
    EXPECT_TRUE(editor->running());
}

// Named on the command line like an avatar but no file the editor can read:
// a pipe, a device, a folder, a file that may not be read. Each is told with
// its reason as soon as the window is up, the editor starts empty, and the
// thing itself is left as it was.
struct NotAFile {
    const char *name;
    const char *file;
    std::function<bool(const std::string &path)> make;
    std::string reason;
};

void PrintTo(const NotAFile &c, std::ostream *os) {
    *os << c.name;
}

const NotAFile not_files[] = {
    {"Pipe", "pipe.pcx", [](const std::string &p) { return mkfifo(p.c_str(), 0600) == 0; },
     "not a file but a device or a pipe"},
    {"Device", "zero.pcx",
     [](const std::string &p) { return symlink("/dev/zero", p.c_str()) == 0; },
     "not a file but a device or a pipe"},
    {"Folder", "folder.pcx", [](const std::string &p) { return mkdir(p.c_str(), 0700) == 0; },
     strerror(EISDIR)},
    {"Unreadable", "locked.pcx",
     [](const std::string &p) {
         std::ofstream(p) << "kept as it is";
         return chmod(p.c_str(), 0) == 0;
     },
     strerror(EACCES)},
};

class NotAFileAtStart : public EditorTest, public ::testing::WithParamInterface<NotAFile> {
  protected:
    NotAFileAtStart() {
        starts_empty = false;
        editor_args = {GetParam().file};
        // Root reads a file whatever its permission bits: the editor is run
        // without that power.
        if (geteuid() == 0) {
            editor_binary = "/usr/bin/setpriv";
            editor_args = {"--bounding-set=-dac_override,-dac_read_search", ZARVO_EDITOR_BINARY,
                           GetParam().file};
        }
    }
    void SetUp() override {
        ASSERT_TRUE(GetParam().make(dir.file(GetParam().file)));
        ASSERT_EQ(lstat(dir.file(GetParam().file).c_str(), &made), 0);
        EditorTest::SetUp();
    }
    struct stat made;
};

TEST_P(NotAFileAtStart, IsToldWithItsReasonAndLeftAsItWas) {
    const NotAFile &c = GetParam();
    AlertBox box;
    ASSERT_TRUE(wait_for(
        alert_is(1, {"Could not read the avatar file:", dir.file(c.file), c.reason}, &box)));
    click_button(box, 0);
    ASSERT_TRUE(wait_for(no_alert()));
    EXPECT_TRUE(wait_for(pixel_is(150, 200, palette_rgb(0, 0, 16)))) << "no avatar is open";
    EXPECT_EQ(title(), "Zarvo Avatar Editor");
    struct stat now;
    ASSERT_EQ(lstat(dir.file(c.file).c_str(), &now), 0);
    EXPECT_EQ(now.st_mode, made.st_mode);
    EXPECT_EQ(now.st_size, made.st_size);
    EXPECT_EQ(now.st_mtime, made.st_mtime);
    EXPECT_TRUE(editor->running());
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileAtStart, ::testing::ValuesIn(not_files),
                         [](const ::testing::TestParamInfo<NotAFile> &test) {
                             return std::string(test.param.name);
                         });

} // namespace
