// The batch command line, run without a display as a script runs it: four
// pictures made by ImageMagick become an avatar (--import), which --check
// finds valid and --export-png writes as a PNG that ImageMagick reads back
// at 1x and 4x; damaged and foreign files are told with their reasons, and
// wrong command lines get the usage and status 2.
#include <stdio.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/editor_driver.h"

namespace {

std::string fill(Rgb c) {
    return " -fill 'rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
           std::to_string(c.b) + ")'";
}

std::string rect(int x1, int y1, int x2, int y2) {
    return " -draw 'rectangle " + std::to_string(x1) + "," + std::to_string(y1) + " " +
           std::to_string(x2) + "," + std::to_string(y2) + "'";
}

class BatchCommandLine : public ::testing::Test {
  protected:
    Finished run(const std::vector<std::string> &args) {
        Finished f;
        EXPECT_TRUE(run_to_end(ZARVO_EDITOR_BINARY, args, dir.path(), &f)) << "did not end";
        return f;
    }
    bool make(const std::string &command) {
        return run_command("cd '" + dir.path() + "' && " + command);
    }
    // Four pictures of other sizes and kinds, each in game colours: a left
    // and a right half, the last see-through on its right half.
    void make_faces() {
        Rgb red = res.shown(RED), blue = res.shown(BLUE), green = res.shown(GREEN),
            yellow = res.shown(YELLOW);
        ASSERT_TRUE(make("/usr/bin/convert -size 64x58 xc:black" + fill(red) + rect(0, 0, 31, 57) +
                         fill(blue) + rect(32, 0, 63, 57) + " normal.png"));
        ASSERT_TRUE(make("/usr/bin/convert -size 128x116 xc:black" + fill(green) +
                         rect(0, 0, 63, 115) + fill(yellow) + rect(64, 0, 127, 115) +
                         " happy.bmp"));
        ASSERT_TRUE(make("/usr/bin/convert -size 32x29 xc:black" + fill(blue) + rect(0, 0, 15, 28) +
                         fill(red) + rect(16, 0, 31, 28) +
                         " -depth 8 pain.ppm && ppmtopcx -8bit "
                         "pain.ppm > pain.pcx 2>/dev/null"));
        ASSERT_TRUE(make("/usr/bin/convert -size 16x58 xc:none -alpha on" + fill(yellow) +
                         rect(0, 0, 7, 57) + " PNG32:upset.png"));
    }
    // What face f should show at x: its left and right colours.
    int expected(int f, int x) const {
        const int sides[4][2] = {{RED, BLUE}, {GREEN, YELLOW}, {BLUE, RED}, {YELLOW, 0}};
        return sides[f][x < 32 ? 0 : 1];
    }

    Workdir dir;
    EditorResources res;
};

TEST_F(BatchCommandLine, ImportedPicturesMakeAValidAvatarThatExportsAsPng) {
    ASSERT_TRUE(res.ok);
    make_faces();
    Finished f = run(
        {"--import", "normal.png", "happy.bmp", "pain.pcx", "upset.png", "--output", "made.pcx"});
    ASSERT_EQ(f.status, 0) << f.err;
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(f.err, "");

    f = run({"--check", "made.pcx"});
    EXPECT_EQ(f.status, 0) << f.err;
    EXPECT_EQ(f.out, "made.pcx: ok\n");

    // The avatar as ImageMagick reads it: each face fitted and in its colours.
    ForeignPicture avatar;
    ASSERT_TRUE(read_with_imagemagick(dir.file("made.pcx"), &avatar));
    ASSERT_TRUE(is_avatar_picture(avatar));
    for (int face = 0; face < 4; face++) {
        for (int x : {0, 31, 32, 63}) {
            for (int y : {0, 57}) {
                int i = expected(face, x);
                Rgb want = i ? res.shown(i) : res.shown(0);
                ASSERT_EQ(avatar.at(64 * face + x, y), want) << face << " " << x << "," << y;
            }
        }
    }

    // 1x, all four faces: the same pixels, see-through ones fully transparent.
    f = run({"--export-png", "whole.png", "made.pcx"});
    ASSERT_EQ(f.status, 0) << f.err;
    Rgba whole;
    ASSERT_TRUE(read_rgba(dir.file("whole.png"), &whole));
    ASSERT_EQ(whole.w, 256);
    ASSERT_EQ(whole.h, 58);
    for (int face = 0; face < 4; face++) {
        for (int x : {0, 31, 32, 63}) {
            int i = expected(face, x);
            SCOPED_TRACE(testing::Message() << face << " " << x);
            EXPECT_EQ(whole.alpha(64 * face + x, 20), i ? 255 : 0);
            if (i) {
                EXPECT_EQ(whole.at(64 * face + x, 20), res.shown(i));
            }
        }
    }

    // 4x, one face: every pixel a 4 x 4 block, no smoothing at the edge.
    f = run({"--export-png", "happy4.png", "--export-scale", "4", "--face", "happy", "made.pcx"});
    ASSERT_EQ(f.status, 0) << f.err;
    Rgba happy;
    ASSERT_TRUE(read_rgba(dir.file("happy4.png"), &happy));
    ASSERT_EQ(happy.w, 256);
    ASSERT_EQ(happy.h, 232);
    for (int x : {0, 127, 128, 255})
        for (int y : {0, 231})
            EXPECT_EQ(happy.at(x, y), res.shown(expected(1, x / 4))) << x << "," << y;

    // The see-through half of the upset face at 2x.
    f = run({"--export-png=upset2.png", "--export-scale=2", "--face=Upset", "made.pcx"});
    ASSERT_EQ(f.status, 0) << f.err;
    Rgba upset;
    ASSERT_TRUE(read_rgba(dir.file("upset2.png"), &upset));
    ASSERT_EQ(upset.w, 128);
    EXPECT_EQ(upset.alpha(63, 0), 255);
    EXPECT_EQ(upset.alpha(64, 0), 0);
    EXPECT_EQ(upset.alpha(127, 115), 0);
}

// Files that are no valid avatar, each with its reasons; the others ok.
TEST_F(BatchCommandLine, CheckTellsWhyEachFileIsNoValidAvatar) {
    ASSERT_TRUE(res.ok);
    make_faces();
    ASSERT_EQ(run({"--import", "normal.png", "normal.png", "normal.png", "normal.png", "--output",
                   "good.pcx"})
                  .status,
              0);
    ASSERT_TRUE(make("/usr/bin/convert -size 128x58 xc:red -depth 8 small.ppm && ppmtopcx -8bit "
                     "small.ppm > small.pcx 2>/dev/null"));
    ASSERT_TRUE(make("/usr/bin/convert -size 256x58 xc:red -type TrueColor PCX:deep.pcx"));
    ASSERT_TRUE(make("head -c 600 good.pcx > cut.pcx"));
    Finished f = run({"--check", "good.pcx", "small.pcx", "deep.pcx", "cut.pcx", "normal.png",
                      "missing.pcx", "good.pcx"});
    EXPECT_EQ(f.status, 1);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = f.out.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(f.out.substr(start, end - start));
    ASSERT_EQ(lines.size(), 6u) << f.out;
    EXPECT_EQ(lines[0], "good.pcx: ok");
    EXPECT_NE(lines[1].find("small.pcx: size 128 x 58, not 256 x 58"), std::string::npos);
    EXPECT_NE(lines[1].find("palette not the game's"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("deep.pcx: depth 8 bits in 3 planes, not 8 bits in one plane"),
              std::string::npos)
        << lines[2];
    EXPECT_NE(lines[3].find("cut.pcx: "), std::string::npos);
    EXPECT_NE(lines[3].find("damaged data: truncated"), std::string::npos) << lines[3];
    EXPECT_EQ(lines[4], "normal.png: a PNG picture, not a PCX file");
    EXPECT_EQ(lines[5], "good.pcx: ok");
    EXPECT_NE(f.err.find("missing.pcx: No such file or directory"), std::string::npos) << f.err;

    // Names with a line break, a tab, an escape byte or a backslash: each
    // file still one line, its name's control bytes escaped.
    ASSERT_TRUE(make("cp good.pcx \"$(printf 'line\\nbreak.pcx')\" && "
                     "cp good.pcx \"$(printf 'tab\\tesc\\033back\\\\slash.pcx')\""));
    f = run({"--check", "line\nbreak.pcx", "tab\tesc\033back\\slash.pcx", "gone\n.pcx"});
    EXPECT_EQ(f.out, "line\\nbreak.pcx: ok\ntab\\tesc\\x1bback\\\\slash.pcx: ok\n");
    EXPECT_NE(f.err.find("could not read gone\\n.pcx: "), std::string::npos) << f.err;
    EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1) << f.err;
}

// --export-png and --output write only regular files: a device, a FIFO
// with a reader and another user's link in a shared folder are refused
// with the reason, and each stays as it was.
TEST_F(BatchCommandLine, OnlyRegularFilesAreWrittenAndPlantedLinksAreNotFollowed) {
    ASSERT_TRUE(res.ok);
    if (geteuid() != 0)
        GTEST_SKIP() << "devices and other users need root";
    make_faces();
    ASSERT_EQ(run({"--import", "normal.png", "normal.png", "normal.png", "normal.png", "--output",
                   "a.pcx"})
                  .status,
              0);
    ASSERT_TRUE(make("mknod dev.png c 1 3 && mkfifo pipe.png pipe.pcx"));
    int readers[2] = {open(dir.file("pipe.png").c_str(), O_RDONLY | O_NONBLOCK),
                      open(dir.file("pipe.pcx").c_str(), O_RDONLY | O_NONBLOCK)};
    ASSERT_GE(readers[0], 0);
    ASSERT_GE(readers[1], 0);
    const struct {
        std::vector<std::string> args;
        const char *target, *told;
        mode_t kind;
    } cases[] = {
        {{"--export-png", "dev.png", "a.pcx"}, "dev.png", "It is a device, not a file.", S_IFCHR},
        {{"--export-png", "pipe.png", "a.pcx"},
         "pipe.png",
         "It is a pipe (FIFO), not a file.",
         S_IFIFO},
        {{"--import", "normal.png", "normal.png", "normal.png", "normal.png", "--output",
          "pipe.pcx"},
         "pipe.pcx",
         "It is a pipe (FIFO), not a file.",
         S_IFIFO},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        Finished f = run(c.args);
        EXPECT_EQ(f.status, 1);
        EXPECT_NE(f.err.find(std::string(c.target) + ": " + c.told), std::string::npos) << f.err;
        struct stat st;
        ASSERT_EQ(lstat(dir.file(c.target).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.kind);
    }
    // The readers heard nothing: no writer ever opened the FIFOs.
    for (int fd : readers) {
        struct pollfd p = {fd, POLLIN, 0};
        EXPECT_EQ(poll(&p, 1, 0), 0) << "a FIFO was opened for writing";
        close(fd);
    }

    // Another user's link in a shared folder, to the victim's own file:
    // the victim's export is refused and the file stays as it was.
    const uid_t VICTIM = 6543;
    ASSERT_TRUE(make("mkdir -m 1777 shared && mkdir home && printf 'private' > home/notes.txt && "
                     "chown -R 6543:6543 home a.pcx && chmod 755 . && "
                     "ln -s \"$PWD/home/notes.txt\" shared/avatar.png && "
                     "chown -h 4321:4321 shared/avatar.png"));
    Finished f;
    ASSERT_TRUE(run_to_end("/usr/bin/setpriv",
                           {"--reuid=" + std::to_string(VICTIM),
                            "--regid=" + std::to_string(VICTIM), "--clear-groups",
                            ZARVO_EDITOR_BINARY, "--export-png", "shared/avatar.png", "a.pcx"},
                           dir.path(), &f));
    EXPECT_EQ(f.status, 1);
    EXPECT_NE(f.err.find("shared/avatar.png: It is another user's link in a shared folder."),
              std::string::npos)
        << f.err;
    std::ifstream notes(dir.file("home/notes.txt"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notes), {}), "private");
}

// A picture that cannot be read writes nothing; a file that cannot be
// written is told; the old file stays as it was.
TEST_F(BatchCommandLine, FilesThatCannotBeReadOrWrittenAreToldAndChangeNothing) {
    ASSERT_TRUE(res.ok);
    make_faces();
    ASSERT_TRUE(make("printf 'not a picture' > bad.png && printf 'old' > keep.pcx && mkdir "
                     "folder.png"));
    struct Case {
        std::vector<std::string> args;
        std::string err_has;
    };
    const Case cases[] = {
        {{"--import", "normal.png", "bad.png", "pain.pcx", "upset.png", "--output", "keep.pcx"},
         "could not read the picture bad.png: not a picture the editor can read"},
        {{"--import", "normal.png", "gone.png", "pain.pcx", "upset.png", "--output", "keep.pcx"},
         "gone.png: No such file or directory"},
        {{"--export-png", "out.png", "normal.png"}, "could not read the avatar file normal.png"},
        {{"--export-png", "out.png", "gone.pcx"}, "gone.pcx: No such file or directory"},
        {{"--import", "normal.png", "happy.bmp", "pain.pcx", "upset.png", "--output",
          "no/such/folder.pcx"},
         "could not write the avatar file no/such/folder.pcx: No such file or directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
        Finished f = run(c.args);
        EXPECT_EQ(f.status, 1);
        EXPECT_EQ(f.out, "");
        EXPECT_NE(f.err.find(c.err_has), std::string::npos) << f.err;
    }
    std::ifstream kept(dir.file("keep.pcx"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");
    struct stat st;
    EXPECT_NE(stat(dir.file("out.png").c_str(), &st), 0);
    // An avatar exported onto a folder's name is told and the folder stays.
    ASSERT_EQ(run({"--import", "normal.png", "normal.png", "normal.png", "normal.png", "--output",
                   "a.pcx"})
                  .status,
              0);
    Finished f = run({"--export-png", "folder.png", "a.pcx"});
    EXPECT_EQ(f.status, 1);
    EXPECT_NE(f.err.find("could not write the picture folder.png"), std::string::npos) << f.err;
    EXPECT_EQ(stat(dir.file("folder.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(BatchCommandLine, WrongCommandLinesGetTheUsageAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string err_has;
    };
    const Case cases[] = {
        {{"--export-png", "o.png", "--export-scale", "9", "a.pcx"},
         "--export-scale must be a whole number from 1 to 8, not '9'"},
        {{"--export-png", "o.png", "--export-scale", "2x", "a.pcx"}, "not '2x'"},
        {{"--export-png", "o.png", "--face", "grin", "a.pcx"},
         "--face must be normal, happy, pain or upset, not 'grin'"},
        {{"--export-png", "o.png"}, "--export-png needs the avatar file to export"},
        {{"--export-png", "o.png", "a.pcx", "b.pcx"}, "'b.pcx' is one too many"},
        {{"--export-png"}, "option '--export-png' needs a value"},
        {{"--import", "a", "b", "c", "--output", "x.pcx"}, "--import needs four pictures"},
        {{"--import", "a", "b", "c", "d"}, "--import needs --output AVATAR.pcx"},
        {{"--import", "a", "b", "c", "d", "--output", "x.pcx", "--fit", "fill"},
         "--fit must be stretch, keep or crop, not 'fill'"},
        {{"--import", "a", "b", "c", "d", "--output", "x.pcx", "--dither", "yes"},
         "--dither must be none, ordered or diffusion, not 'yes'"},
        {{"--import", "a", "b", "c", "d", "--output", "x.pcx", "--match", "exact"},
         "--match must be design or perceptual, not 'exact'"},
        {{"--import", "a", "b", "c", "d", "--output", "x.pcx", "e"}, "'e' is one too many"},
        {{"--import", "a", "b", "c", "d", "--output", "x.pcx", "--face", "pain"},
         "--face goes with --export-png"},
        {{"--fit", "keep", "a.pcx"}, "--fit goes with --import"},
        {{"--check"}, "--check needs at least one avatar file"},
        {{"--check", "a.pcx", "--export-png", "o.png"},
         "--export-png, --import and --check cannot be used together"},
    };
    for (const Case &c : cases) {
        std::string shown;
        for (const std::string &a : c.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        Finished f = run(c.args);
        EXPECT_EQ(f.status, 2);
        EXPECT_EQ(f.out, "");
        EXPECT_NE(f.err.find(c.err_has), std::string::npos) << f.err;
        EXPECT_NE(f.err.find("--export-png OUT.png [--export-scale N] [--face NAME] AVATAR.pcx"),
                  std::string::npos);
    }
    // Nothing was written by any of them.
    struct stat st;
    EXPECT_NE(stat(dir.file("o.png").c_str(), &st), 0);
    EXPECT_NE(stat(dir.file("x.pcx").c_str(), &st), 0);
}

} // namespace
