// The avatar file: four frames side by side in one 256 x 58 PCX, read back
// from any PCX as four strips, and written so that a failure never damages
// the file already there.
#include <allegro.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <errno.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/avatar.h"
#include "tests/support/headless.h"
#include "tests/support/permissions.h"

namespace {

// Lists a folder without "." and "..". A set makes two listings compare equal whatever order
// readdir gives, and a folder that cannot be opened gives an empty one.
std::set<std::string> directory_entries(const char *dir = ".") {
    std::set<std::string> names;
    DIR *d = opendir(dir);
    if (!d)
        return names;
    while (struct dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..")
            names.insert(n);
    }
    closedir(d);
    return names;
}

// Every index 0..255 appears in each frame, at different places per frame.
int pattern(int frame, int x, int y) {
    // With frames 64 wide, four rows of frame 0 run through 0 to 255 and row 4 starts at 0 again.
    // Each further frame is shifted by 61: frame 1 begins with 61, frame 2 with 122, so frames
    // written in the wrong order do not compare equal.
    return (x + FRAME_W * y + 61 * frame) & 255;
}

// Fills every pixel with value(frame, x, y). The caller owns the avatar, and gets null when none
// could be created.
Avatar *make_avatar(const std::function<int(int, int, int)> &value) {
    Avatar *a = create_blank_avatar();
    if (!a)
        return nullptr;
    for (int i = 0; i < FRAME_COUNT; i++)
        for (int y = 0; y < FRAME_H; y++)
            for (int x = 0; x < FRAME_W; x++)
                putpixel(a->frames[i], x, y, value(i, x, y));
    return a;
}

// Writes will fail once a file reaches max_bytes, as on a full disk; unlike
// permissions this holds for root too.
class FileSizeLimit {
  public:
    // The limit counts for the whole process and every file it writes, so the guard should live
    // only around the save under test.
    explicit FileSizeLimit(rlim_t max_bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Once it is
        // ignored, the write fails with EFBIG instead.
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = saved_;
        // Only the soft limit is lowered. A process without privileges could not raise a lowered
        // hard limit again, and the destructor has to.
        limited.rlim_cur = max_bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the signal gets its old handler back, so no write in between
        // can end the process.
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, old_handler_);
    }

  private:
    struct rlimit saved_;
    void (*old_handler_)(int);
};

class AvatarFile : public EditorFixture {
  protected:
    void TearDown() override {
        destroy_avatar(avatar);
        EditorFixture::TearDown();
    }
    // Freed by TearDown, so a test that stops at a failed ASSERT does not leak it.
    Avatar *avatar = nullptr;
};

TEST_F(AvatarFile, SavedFileIsFourFramesSideBySideAndReadsBackExactly) {
    avatar = make_avatar(pattern);
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(save_avatar(avatar, game_palette(), "face.pcx"));

    PALETTE pal;
    BITMAP *file = load_pcx("face.pcx", pal);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->w, 256);
    EXPECT_EQ(file->h, 58);
    EXPECT_EQ(bitmap_color_depth(file), 8);
    // Compared field by field, as Allegro's RGB also has a filler byte that means nothing.
    for (int c = 0; c < 256; c++) {
        EXPECT_EQ(pal[c].r, game_palette()[c].r) << c;
        EXPECT_EQ(pal[c].g, game_palette()[c].g) << c;
        EXPECT_EQ(pal[c].b, game_palette()[c].b) << c;
    }
    for (int i = 0; i < FRAME_COUNT; i++)
        for (int y = 0; y < FRAME_H; y++)
            for (int x = 0; x < FRAME_W; x++)
                ASSERT_EQ(getpixel(file, FRAME_W * i + x, y), pattern(i, x, y))
                    << "frame " << i << " at " << x << "," << y;
    // Byte for byte what the library's PCX writer makes of that picture.
    ASSERT_EQ(save_pcx("library.pcx", file, pal), 0);
    // EXPECT_TRUE on a comparison, rather than EXPECT_EQ, keeps a failure from printing two whole
    // binary files.
    EXPECT_TRUE(read_bytes("face.pcx") == read_bytes("library.pcx"));
    destroy_bitmap(file);

    // Without a target palette the indices come back as the file holds them, which the loop below
    // relies on.
    Avatar *back = load_avatar("face.pcx", nullptr);
    ASSERT_NE(back, nullptr);
    for (int i = 0; i < FRAME_COUNT; i++) {
        ASSERT_NE(back->frames[i], nullptr);
        EXPECT_EQ(back->frames[i]->w, FRAME_W);
        EXPECT_EQ(back->frames[i]->h, FRAME_H);
        for (int y = 0; y < FRAME_H; y++)
            for (int x = 0; x < FRAME_W; x++)
                ASSERT_EQ(getpixel(back->frames[i], x, y), pattern(i, x, y))
                    << "frame " << i << " at " << x << "," << y;
    }
    destroy_avatar(back);
}

TEST_F(AvatarFile, MissingFrameWritesIndexZeroInItsQuarter) {
    // Values run from 1 to 255 and are never 0, so a 0 in the file can only come from the missing
    // frame. Frame 2 would otherwise begin with 3.
    auto busy = [](int i, int x, int y) { return 1 + (x + y + i) % 255; };
    avatar = make_avatar(busy);
    ASSERT_NE(avatar, nullptr);
    destroy_bitmap(avatar->frames[2]);
    // Set to null so that TearDown does not destroy the same bitmap again.
    avatar->frames[2] = nullptr;
    ASSERT_TRUE(save_avatar(avatar, game_palette(), "three.pcx"));

    BITMAP *file = load_pcx("three.pcx", nullptr);
    ASSERT_NE(file, nullptr);
    for (int i = 0; i < FRAME_COUNT; i++)
        for (int y = 0; y < FRAME_H; y++)
            for (int x = 0; x < FRAME_W; x++)
                ASSERT_EQ(getpixel(file, FRAME_W * i + x, y), i == 2 ? 0 : busy(i, x, y))
                    << "frame " << i << " at " << x << "," << y;
    destroy_bitmap(file);
}

TEST_F(AvatarFile, OtherProgramsReadItAsA256ColourPcx) {
    const char *identify = "/usr/bin/identify";
    ASSERT_EQ(access(identify, X_OK), 0) << "ImageMagick's identify is needed for this check";
    avatar = make_avatar(pattern);
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(save_avatar(avatar, game_palette(), "face.pcx"));

    // Error output is joined to the normal output, so the failure messages below show what
    // identify complained about.
    std::string cmd = std::string(identify) + " -verbose face.pcx 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
        out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << out;
    EXPECT_NE(out.find("Format: PCX"), std::string::npos) << out;
    EXPECT_NE(out.find("Geometry: 256x58+0+0"), std::string::npos) << out;
    EXPECT_NE(out.find("Depth: 8-bit"), std::string::npos) << out;
    EXPECT_NE(out.find("Class: PseudoClass"), std::string::npos) << out;
    EXPECT_NE(out.find("Colormap entries: 256"), std::string::npos) << out;

    // A pixel of each frame has the colour of its index in the game palette.
    for (int i = 0; i < FRAME_COUNT; i++) {
        // A different place in each frame, inside 64 x 58 for all four: frame 3 uses (26, 36),
        // which is column 218 of the file and holds index 209.
        int x = 5 + 7 * i, y = 3 + 11 * i;
        char query[512];
        // Each %% leaves a single % for identify. Its p{x,y} gives a channel as 0 to 1, which the
        // expression turns into 0 to 255.
        snprintf(query, sizeof(query),
                 "%s -format '%%[fx:round(255*p{%d,%d}.r)] %%[fx:round(255*p{%d,%d}.g)] "
                 "%%[fx:round(255*p{%d,%d}.b)]' face.pcx",
                 identify, FRAME_W * i + x, y, FRAME_W * i + x, y, FRAME_W * i + x, y);
        FILE *q = popen(query, "r");
        ASSERT_NE(q, nullptr);
        // Start values that no channel can have, so a failed read also fails the comparisons.
        int r = -1, g = -1, b = -1;
        EXPECT_EQ(fscanf(q, "%d %d %d", &r, &g, &b), 3);
        pclose(q);
        const RGB &c = game_palette()[pattern(i, x, y)];
        // Allegro's palette channels run from 0 to 63. The tolerance of 1 allows for rounding: 32
        // gives 129 here, while widening six bits to eight by repeating the top bits gives 130.
        EXPECT_NEAR(r, c.r * 255 / 63, 1) << "frame " << i;
        EXPECT_NEAR(g, c.g * 255 / 63, 1) << "frame " << i;
        EXPECT_NEAR(b, c.b * 255 / 63, 1) << "frame " << i;
    }
}

// Pictures of other sizes: four equal strips, each scaled to a whole frame.
struct StripCase {
    const char *name;
    int w, h;
};

// GoogleTest finds this function by the parameter's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const StripCase &c, std::ostream *os) {
    *os << c.name;
}

// Loading with no target palette is tested here without an editor session, so Allegro and a
// scratch directory are enough.
class Strips : public ::testing::TestWithParam<StripCase> {
  protected:
    void SetUp() override {
        start_headless_allegro();
    }
    ScratchDir scratch;
};

TEST_P(Strips, EachFrameIsItsStripScaled) {
    const StripCase &c = GetParam();
    // Rounds down: a width of 258 gives strips of 64, and columns 256 and 257 belong to no strip.
    int q = c.w / FRAME_COUNT;
    // Values are constant over the source pixels that one frame pixel
    // covers, so any pick among them gives the same frame. 255 marks the columns
    // past the four strips, which must not show up anywhere.
    auto value = [&](int i, int fx, int fy) { return 1 + (i * 53 + fx * 7 + fy * 11) % 254; };
    BITMAP *picture = create_bitmap(c.w, c.h);
    ASSERT_NE(picture, nullptr);
    for (int sy = 0; sy < c.h; sy++) {
        for (int sx = 0; sx < c.w; sx++) {
            int i = sx / q;
            if (i >= FRAME_COUNT) {
                putpixel(picture, sx, sy, 255);
                continue;
            }
            // The frame pixel that this source pixel falls in. At 1024 wide a strip has 256
            // columns, so columns 4 to 7 all give fx = 1; at 128 wide it has 32, so column 1 gives
            // fx = 2.
            int fx = (sx - i * q) * FRAME_W / q, fy = sy * FRAME_H / c.h;
            putpixel(picture, sx, sy, value(i, fx, fy));
        }
    }
    PALETTE pal;
    // Four neighbouring indices share each grey, so a loader that matched by colour without being
    // asked would merge them and fail the test.
    for (int k = 0; k < 256; k++)
        pal[k].r = pal[k].g = pal[k].b = (unsigned char)(k / 4);
    ASSERT_EQ(save_pcx("picture.pcx", picture, pal), 0);

    Avatar *a = load_avatar("picture.pcx", nullptr);
    ASSERT_NE(a, nullptr);
    for (int i = 0; i < FRAME_COUNT; i++) {
        for (int fy = 0; fy < FRAME_H; fy++) {
            for (int fx = 0; fx < FRAME_W; fx++) {
                // The reverse of the mapping above, rounded down. At 128 wide, fx = 2 and fx = 3
                // both read column 1 of the strip.
                int sx = i * q + fx * q / FRAME_W, sy = fy * c.h / FRAME_H;
                ASSERT_EQ(getpixel(a->frames[i], fx, fy), getpixel(picture, sx, sy))
                    << "frame " << i << " at " << fx << "," << fy;
            }
        }
    }
    destroy_avatar(a);
    destroy_bitmap(picture);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Strips,
                         ::testing::Values(StripCase{"TwoColumnsTooWide", 258, 58},
                                           StripCase{"HalfSizeIsDoubled", 128, 29},
                                           StripCase{"FourTimesIsReduced", 1024, 232}),
                         [](const ::testing::TestParamInfo<StripCase> &test) {
                             // GoogleTest builds the test's name from this, so names must be
                             // unique and free of spaces.
                             return std::string(test.param.name);
                         });

TEST_F(AvatarFile, UnreadablePicturesGiveNoAvatar) {
    // A valid PCX, but 3 / 4 rounds down to strips of no width, so there is nothing to scale.
    BITMAP *narrow = create_bitmap(3, 58);
    ASSERT_NE(narrow, nullptr);
    clear_to_color(narrow, 9);
    ASSERT_EQ(save_pcx("narrow.pcx", narrow, game_palette()), 0);
    destroy_bitmap(narrow);
    write_bytes("garbage.pcx", "this is not a picture");

    for (const char *path : {"narrow.pcx", "garbage.pcx", "missing.pcx"})
        EXPECT_EQ(load_avatar(path, nullptr), nullptr) << path;
}

TEST_F(AvatarFile, TargetPaletteMatchesTheFileColours) {
    // The file's palette has two game colours swapped; matching to the game
    // palette swaps the indices back.
    PALETTE swapped;
    memcpy(swapped, game_palette(), sizeof(PALETTE));
    const int a_index = 40, b_index = 170;
    auto black = [](const RGB &c) { return c.r == 0 && c.g == 0 && c.b == 0; };
    // Black colours are checked more loosely below, so neither of the swapped two may be black.
    ASSERT_FALSE(black(game_palette()[a_index]) || black(game_palette()[b_index]));
    swapped[a_index] = game_palette()[b_index];
    swapped[b_index] = game_palette()[a_index];
    avatar = make_avatar(pattern);
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(save_avatar(avatar, swapped, "swapped.pcx"));

    Avatar *back = load_avatar("swapped.pcx", game_palette());
    ASSERT_NE(back, nullptr);
    for (int i = 0; i < FRAME_COUNT; i++) {
        for (int y = 0; y < FRAME_H; y++) {
            for (int x = 0; x < FRAME_W; x++) {
                int v = pattern(i, x, y);
                // For a black file colour the test does not fix which index is chosen, only that
                // it is not 0.
                if (black(swapped[v])) {
                    EXPECT_NE(getpixel(back->frames[i], x, y), 0);
                    continue;
                }
                // A pixel of 40 has the game's colour 170 in this file, so it must come back as
                // 170, and 170 as 40. Other indices keep their colour and so their number.
                int expect = v == a_index ? b_index : v == b_index ? a_index : v;
                ASSERT_EQ(getpixel(back->frames[i], x, y), expect)
                    << "frame " << i << " at " << x << "," << y;
            }
        }
    }
    destroy_avatar(back);
}

TEST_F(AvatarFile, ReplacingKeepsThePermissionBitsAndLeavesNoTemporaryFile) {
    avatar = make_avatar(pattern);
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(save_avatar(avatar, game_palette(), "face.pcx"));
    // 0640 is not what a new file gets under the usual umask of 022, so it can only be there
    // afterwards if the save carried it over.
    ASSERT_EQ(chmod("face.pcx", 0640), 0);
    std::set<std::string> before = directory_entries();

    clear_bitmap(avatar->frames[1]);
    ASSERT_TRUE(save_avatar(avatar, game_palette(), "face.pcx"));
    struct stat st;
    ASSERT_EQ(stat("face.pcx", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(directory_entries(), before);
    BITMAP *file = load_pcx("face.pcx", nullptr);
    ASSERT_NE(file, nullptr);
    // Column 65 is x = 1 of frame 1, which held 62 before the frame was cleared; 0 shows that the
    // second save really replaced the file.
    EXPECT_EQ(getpixel(file, FRAME_W + 1, 0), 0);
    destroy_bitmap(file);
}

TEST_F(AvatarFile, ReadOnlyFileIsNotWrittenOver) {
    avatar = make_avatar(pattern);
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(save_avatar(avatar, game_palette(), "face.pcx"));
    ASSERT_EQ(chmod("face.pcx", 0444), 0);
    std::string kept = read_bytes("face.pcx");

    // The picture now differs from the file, so a save that went through would change the bytes.
    clear_bitmap(avatar->frames[0]);
    // The folder is still writable, and a rename there would succeed whatever the file's own mode
    // is. The save therefore has to refuse because of the file's mode.
    PermissionBitsHold hold;
    EXPECT_FALSE(save_avatar(avatar, game_palette(), "face.pcx"));
    EXPECT_TRUE(read_bytes("face.pcx") == kept) << "the file changed";
    struct stat st;
    ASSERT_EQ(stat("face.pcx", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// Each way a write can fail; the file already at the target stays as it was.
struct FailedWrite {
    const char *name;
    // Runs once face.pcx exists and before the bytes and the folder listing are taken, so what it
    // makes counts as already there.
    std::function<void()> prepare;
    const char *target;
    const char *kept;  // file whose bytes must not change
    rlim_t size_limit; // 0: no limit
    int error;         // the system error told as the reason
    bool permission_bits_hold = false;
    const char *told = nullptr; // the reason told, where it is the editor's own
};

void PrintTo(const FailedWrite &c, std::ostream *os) {
    *os << c.name;
}

// EditorFixture is already a GoogleTest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AvatarWriteFailure : public EditorFixture,
                           public ::testing::WithParamInterface<FailedWrite> {};

TEST_P(AvatarWriteFailure, ReportsFailureAndLeavesThePreviousFile) {
    const FailedWrite &c = GetParam();
    Avatar *old_one = make_avatar(pattern);
    ASSERT_NE(old_one, nullptr);
    ASSERT_TRUE(save_avatar(old_one, game_palette(), "face.pcx"));
    destroy_avatar(old_one);
    c.prepare();
    std::string kept = read_bytes(c.kept);
    std::set<std::string> before = directory_entries();

    // A blank avatar is a small file: the library's own writer would hold it
    // all in its buffer and lose the error of the final flush.
    Avatar *blank = create_blank_avatar();
    ASSERT_NE(blank, nullptr);
    int ok;
    char reason[128] = "";
    {
        // Each guard is made only for the cases that ask for it, and both end with this block,
        // before the checks below read files and list the folder.
        std::unique_ptr<FileSizeLimit> limit;
        if (c.size_limit)
            limit.reset(new FileSizeLimit(c.size_limit));
        std::unique_ptr<PermissionBitsHold> hold;
        if (c.permission_bits_hold)
            hold.reset(new PermissionBitsHold());
        ok = write_avatar_file(blank, game_palette(), c.target, reason, sizeof(reason));
    }
    destroy_avatar(blank);

    EXPECT_FALSE(ok);
    EXPECT_STREQ(reason, c.told ? c.told : strerror(c.error));
    EXPECT_TRUE(read_bytes(c.kept) == kept) << c.kept << " changed";
    EXPECT_EQ(directory_entries(), before) << "a file was left behind or removed";
}

// With a limit of 1000 bytes the save fails after part of the picture is written; with 1 byte it
// fails almost at once. Both must give EFBIG.
INSTANTIATE_TEST_SUITE_P(
    Ways, AvatarWriteFailure,
    ::testing::Values(
        FailedWrite{"FileSizeLimitBeforeTheEnd", [] {}, "face.pcx", "face.pcx", 1000, EFBIG},
        FailedWrite{"FileSizeLimitAtTheStart", [] {}, "face.pcx", "face.pcx", 1, EFBIG},
        FailedWrite{"FolderIsAFile", [] {}, "face.pcx/avatar.pcx", "face.pcx", 0, ENOTDIR},
        FailedWrite{"TargetIsAFolder",
                    [] {
                        mkdir("folder.pcx", 0755);
                        // The listing after the save covers only the top folder, so this file
                        // shows that the folder's contents were left alone.
                        write_bytes("folder.pcx/inside", "kept");
                    },
                    "folder.pcx", "folder.pcx/inside", 0, EISDIR, false,
                    "It is a folder, not a file."},
        // No temporary file can be made beside the target, so it is never touched.
        FailedWrite{"NoTemporaryFileInTheFolder",
                    [] {
                        mkdir("locked", 0755);
                        write_bytes("locked/face.pcx", read_bytes("face.pcx"));
                        // Locked only after the copy is inside. The copy itself stays writable, so
                        // a save that fell back to writing straight into it would be caught.
                        chmod("locked", 0555);
                    },
                    "locked/face.pcx", "locked/face.pcx", 0, EACCES, true},
        FailedWrite{"LinkLoop",
                    [] {
                        // The two links name each other, so following them never ends and the
                        // system gives ELOOP. The loop has no bytes to compare, so face.pcx is
                        // watched instead.
                        symlink("loop_b.pcx", "loop_a.pcx");
                        symlink("loop_a.pcx", "loop_b.pcx");
                    },
                    "loop_a.pcx", "face.pcx", 0, ELOOP}),
    [](const ::testing::TestParamInfo<FailedWrite> &test) { return std::string(test.param.name); });

bool is_link(const char *path) {
    struct stat st;
    // lstat looks at the link itself; stat would follow it and never report a link.
    return lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

TEST_F(AvatarFile, SavingThroughALinkWritesTheFileItNames) {
    avatar = make_avatar(pattern);
    ASSERT_NE(avatar, nullptr);
    mkdir("real", 0755);
    ASSERT_TRUE(save_avatar(avatar, game_palette(), "real/face.pcx"));
    ASSERT_EQ(symlink("real/face.pcx", "link.pcx"), 0);
    ASSERT_EQ(symlink("link.pcx", "link_to_link.pcx"), 0);
    ASSERT_EQ(symlink("real/new.pcx", "dangling.pcx"), 0);
    std::set<std::string> top = directory_entries(), real = directory_entries("real");

    // Both changes make the new picture differ from the one in real/face.pcx, so an unwritten file
    // cannot pass the comparison.
    clear_bitmap(avatar->frames[0]);
    clear_to_color(avatar->frames[1], 7);
    ASSERT_TRUE(save_avatar(avatar, game_palette(), "link_to_link.pcx"));
    EXPECT_TRUE(is_link("link_to_link.pcx"));
    EXPECT_TRUE(is_link("link.pcx"));
    std::string written = read_bytes("real/face.pcx");
    EXPECT_EQ(directory_entries(), top);
    EXPECT_EQ(directory_entries("real"), real);
    // Saved under a plain name as the reference for what the file behind the links must hold.
    ASSERT_TRUE(save_avatar(avatar, game_palette(), "plain.pcx"));
    EXPECT_TRUE(written == read_bytes("plain.pcx")) << "the file behind the links was not written";

    // A link to a file not made yet: the file is made where the link points.
    ASSERT_TRUE(save_avatar(avatar, game_palette(), "dangling.pcx"));
    EXPECT_TRUE(is_link("dangling.pcx"));
    EXPECT_TRUE(read_bytes("real/new.pcx") == written);
}

TEST_F(AvatarFile, SavingKeepsTheOwnerAndGroup) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file another owner";
    avatar = make_avatar(pattern);
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(save_avatar(avatar, game_palette(), "face.pcx"));
    // Neither number is root's, so a replacement file that simply kept the saving process's owner
    // and group would fail the checks.
    ASSERT_EQ(chown("face.pcx", 4321, 8765), 0);
    ASSERT_EQ(chmod("face.pcx", 0604), 0);
    ASSERT_TRUE(save_avatar(avatar, game_palette(), "face.pcx"));
    struct stat st;
    ASSERT_EQ(stat("face.pcx", &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

// A save that was cut off by a crash leaves its temporary file; the next
// save of that file removes it, but not one of an editor still saving.
TEST_F(AvatarFile, NextSaveRemovesATemporaryFileLeftByACrash) {
    // A child that ends at once supplies a process number that belongs to no running process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit skips the exit handlers inherited from the test process, such as Allegro's shutdown.
    if (child == 0)
        _exit(0);
    // Until it is waited for, the ended child still holds its number as a zombie and could pass
    // for a running process.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    std::string stale = "face.pcx.saving-" + std::to_string(child) + "-AbC123";
    // The parent process is surely another one than this and normally still running, so its number
    // marks a save in progress.
    std::string live = "face.pcx.saving-" + std::to_string(getppid()) + "-XyZ789";
    write_bytes(stale.c_str(), "half a picture");
    write_bytes(live.c_str(), "being written");
    write_bytes("other.pcx.saving-1-AbC123", "another file's");

    avatar = make_avatar(pattern);
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(save_avatar(avatar, game_palette(), "face.pcx"));
    std::set<std::string> names = directory_entries();
    EXPECT_EQ(names.count(stale), 0u) << "the stale temporary file is still there";
    EXPECT_EQ(names.count(live), 1u);
    EXPECT_EQ(names.count("other.pcx.saving-1-AbC123"), 1u);
}

// A full file system: the save fails with its reason, the old file stays
// whole and no temporary file is left.
TEST_F(AvatarFile, FullFileSystemKeepsTheOldFile) {
    mkdir("small", 0755);
    if (mount("tmpfs", "small", "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << strerror(errno);
    // Unmounts on every way out of the test, a failed ASSERT included, before TearDown removes the
    // scratch directory; a folder with something mounted on it cannot be removed.
    struct Unmount {
        ~Unmount() {
            umount2("small", MNT_DETACH);
        }
    } unmount;
    avatar = make_avatar(pattern);
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(save_avatar(avatar, game_palette(), "small/face.pcx"));
    std::string kept = read_bytes("small/face.pcx");
    // Fill what is left.
    FILE *f = fopen("small/filler", "wb");
    ASSERT_NE(f, nullptr);
    std::string block(1024, 'x');
    // Flushing after each block brings the full disk to light at once; otherwise the data would
    // wait in the stream's buffer and the loop would run on.
    while (fwrite(block.data(), 1, block.size(), f) == block.size() && fflush(f) == 0) {
    }
    fclose(f);
    // Listed with the filler already there, so only something the failed save left behind or
    // removed makes a difference.
    std::set<std::string> before = directory_entries("small");

    clear_to_color(avatar->frames[2], 3);
    char reason[128] = "";
    EXPECT_FALSE(
        write_avatar_file(avatar, game_palette(), "small/face.pcx", reason, sizeof(reason)));
    EXPECT_STREQ(reason, strerror(ENOSPC));
    EXPECT_TRUE(read_bytes("small/face.pcx") == kept);
    EXPECT_EQ(directory_entries("small"), before);
}

} // namespace
