// File selection with a real window: the typed path comes back in open and
// save mode, a typed name replaces the one the selector started with, Cancel
// gives none, an open dialog gives only an existing file and says why not,
// and an over-long path is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>

#include "tests/e2e/probe_log.h"
#include "tests/e2e/x_harness.h"

namespace {

const Rgb WHITE = palette_rgb(63, 63, 63);
// The middle of the selector's OK button: a 320 x 240 selector centred in
// the 408 x 440 window, its button placed as Allegro's selector lays it out.
const int SELECTOR_OK_X = 44 + 71 + 40, SELECTOR_OK_Y = 100 + 208 + 8;

class FileDialog : public ::testing::Test {
  protected:
    void TearDown() override {
        if (HasFailure() && w)
            Shot(dpy(), w).save_ppm("/tmp/file_dialog_failure.ppm");
    }
    Display *dpy() const {
        return x.display();
    }
    void start_probe(const std::string &start_path) {
        ASSERT_TRUE(x.ok());
        probe = std::make_unique<Program>(x, dir.path(), ZARVO_DIALOG_PROBE,
                                          std::vector<std::string>{start_path});
        w = find_window(dpy(), "Dialog Probe", 15000);
        ASSERT_NE(w, 0u) << probe->stderr_text();
        ASSERT_GE(wait_probe_line(dir, 0, "ready", 10000), 0) << probe->stderr_text();
        // Over the window, keys reach it; outside the selector, the pointer
        // leaves the input focus on the path field.
        pointer_to(dpy(), w, 10, 30);
    }
    // F3 (open) or F2 (save); waits for the 320 x 240 selector, centred.
    void open_selector(KeySym which) {
        key_tap(dpy(), which);
        ASSERT_TRUE(wait_for_pixel(dpy(), w, 45, 101, WHITE, 5000)) << "no file selector";
    }
    // The path the next dialog returned, "none", or "" when none came.
    std::string result(int timeout_ms = 10000) {
        int at = wait_probe_line(dir, lines_seen, "result ", timeout_ms);
        if (at < 0)
            return "";
        lines_seen = (size_t)at + 1;
        return probe_line(dir, at).substr(7);
    }
    void write_file(const std::string &name, const std::string &text) {
        std::ofstream(dir.file(name)) << text;
    }
    std::string read_file(const std::string &name) {
        std::ifstream in(dir.file(name));
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    XServer x;
    Workdir dir;
    std::unique_ptr<Program> probe;
    Window w = 0;
    size_t lines_seen = 0;
};

TEST_F(FileDialog, OpenReturnsOnlyAnExistingFileAndSaysWhyNot) {
    write_file("face.pcx", "not really a picture");
    start_probe(dir.path() + "/");

    open_selector(XK_F3);
    type_text(dpy(), "face.pcx");
    key_tap(dpy(), XK_Return);
    EXPECT_EQ(result(), dir.file("face.pcx"));

    // A name that is not there: an alert says so, and nothing comes back.
    open_selector(XK_F3);
    type_text(dpy(), "missing.pcx");
    key_tap(dpy(), XK_Return);
    EXPECT_EQ(result(1500), "") << "no alert before the answer";
    key_tap(dpy(), XK_Return);
    EXPECT_EQ(result(), "none");

    // OK on the folder the selector starts in: an alert says it is a folder.
    open_selector(XK_F3);
    click(dpy(), w, SELECTOR_OK_X, SELECTOR_OK_Y);
    pointer_to(dpy(), w, 10, 30);
    EXPECT_EQ(result(1500), "") << "no alert before the answer";
    key_tap(dpy(), XK_Return);
    EXPECT_EQ(result(), "none");

    open_selector(XK_F3);
    key_tap(dpy(), XK_Escape);
    EXPECT_EQ(result(), "none");
}

TEST_F(FileDialog, ATypedNameReplacesTheStartNameInsteadOfJoiningIt) {
    write_file("face.pcx", "the open file");
    write_file("planet.pcx", "the file beside it");
    start_probe(dir.path() + "/face.pcx");

    for (KeySym mode : {XK_F3, XK_F2}) {
        open_selector(mode);
        type_text(dpy(), "planet.pcx");
        key_tap(dpy(), XK_Return);
        EXPECT_EQ(result(), dir.file("planet.pcx"));
    }

    // End keeps the text for editing: typing goes on where the cursor is.
    open_selector(XK_F3);
    key_tap(dpy(), XK_End);
    key_tap(dpy(), XK_BackSpace);
    key_tap(dpy(), XK_BackSpace);
    key_tap(dpy(), XK_BackSpace);
    type_text(dpy(), "pcx");
    key_tap(dpy(), XK_Return);
    EXPECT_EQ(result(), dir.file("face.pcx"));
}

TEST_F(FileDialog, SaveReturnsANewOrAnExistingName) {
    write_file("old.pcx", "keep me");
    start_probe(dir.path() + "/");

    open_selector(XK_F2);
    type_text(dpy(), "new.pcx");
    key_tap(dpy(), XK_Return);
    EXPECT_EQ(result(), dir.file("new.pcx"));

    // Whether to replace it is for the command to ask, about the file it writes.
    open_selector(XK_F2);
    type_text(dpy(), "old.pcx");
    key_tap(dpy(), XK_Return);
    EXPECT_EQ(result(), dir.file("old.pcx"));
    EXPECT_EQ(read_file("old.pcx"), "keep me");

    open_selector(XK_F2);
    key_tap(dpy(), XK_Escape);
    EXPECT_EQ(result(), "none");
}

TEST_F(FileDialog, PathLongerThanThePathFieldsIsRefused) {
    // The selector cuts what does not fit its buffer; the cut path would
    // name another file, so nothing comes back.
    start_probe(dir.path() + "/" + std::string(4200, 'a') + ".pcx");
    open_selector(XK_F2);
    key_tap(dpy(), XK_Return);
    EXPECT_EQ(result(), "none");
}

TEST_F(FileDialog, APathPastAThousandBytesComesBackWhole) {
    std::string deep = dir.path();
    while (deep.size() < 1100) {
        deep += "/" + std::string(200, 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    }
    start_probe(deep + "/face.pcx");
    open_selector(XK_F2);
    key_tap(dpy(), XK_Return);
    EXPECT_EQ(result(), deep + "/face.pcx");
}

} // namespace
