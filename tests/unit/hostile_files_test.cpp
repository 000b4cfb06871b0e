// Hostile pictures given to Open and Load Image: each is refused with an
// alert that says why, and the open document stays exactly as it was. The
// files are tiny hand-made byte strings of each kind that broke the
// library's own loaders (sizes whose product wraps, huge palettes, runs past
// the end of a row or of the picture, offsets past the end, cut-off files).
#include <allegro.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "document/document.h"
#include "document/history.h"
#include "document/avatar.h"
#include "document/picture_codecs/picture_formats.h"
#include "document/picture_codecs/picture_read.h"
#include "platform/file_read.h"
#include "tests/support/headless.h"
#include "tests/support/permissions.h"
#include "tests/support/scripted_prompts.h"
#include "ui/drop_commands.h"
#include "ui/file_commands.h"
#include "ui/prompts.h"

namespace {

std::string le16(unsigned v) {
    return {char(v & 255), char(v >> 8 & 255)};
}
std::string le32(uint32_t v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}
std::string be16(unsigned v) {
    return {char(v >> 8 & 255), char(v & 255)};
}
std::string be32(uint32_t v) {
    return be16(v >> 16) + be16(v & 0xFFFF);
}

// A 128-byte PCX header, 8 bits per plane, run-length encoded.
std::string pcx_header(unsigned xmax, unsigned ymax, unsigned bytes_per_line) {
    std::string h = {10, 5, 1, 8};
    h += le16(0) + le16(0) + le16(xmax) + le16(ymax) + le16(72) + le16(72);
    h += std::string(48, 0);
    h += std::string{0, 1};
    h += le16(bytes_per_line) + le16(1);
    h += std::string(128 - h.size(), 0);
    return h;
}

// A BMP with a 40-byte header; the palette (4 bytes an entry) and pixels follow.
std::string bmp(int32_t w, int32_t h, unsigned bits, unsigned compression, uint32_t offset,
                const std::string &palette_and_pixels) {
    std::string s = "BM" + le32(0) + le32(0) + le32(offset);
    s += le32(40) + le32((uint32_t)w) + le32((uint32_t)h) + le16(1) + le16(bits) +
         le32(compression) + std::string(20, 0);
    return s + palette_and_pixels;
}

std::string grey_palette(int entries) {
    std::string p;
    for (int i = 0; i < entries; i++)
        p += std::string{char(i), char(i), char(i), 0};
    return p;
}

std::string tga(unsigned map_type, unsigned type, unsigned map_length, unsigned w, unsigned h,
                unsigned bits, const std::string &rest) {
    std::string s = {0, char(map_type), char(type)};
    s += le16(0) + le16(map_length) + std::string{24} + le16(0) + le16(0) + le16(w) + le16(h);
    s += std::string{char(bits), 0x20};
    return s + rest;
}

std::string chunk(const char *id, const std::string &body) {
    std::string s = std::string(id, 4) + be32((uint32_t)body.size()) + body;
    if (body.size() & 1)
        s += '\0';
    return s;
}

std::string bmhd(unsigned w, unsigned h, unsigned planes, unsigned compression) {
    return chunk("BMHD", be16(w) + be16(h) + be32(0) +
                             std::string{char(planes), 0, char(compression), 0} + be16(0) +
                             std::string{1, 1} + be16(w) + be16(h));
}

std::string form(const char *kind, const std::string &chunks) {
    return "FORM" + be32((uint32_t)chunks.size() + 4) + std::string(kind, 4) + chunks;
}

const std::string cmap = chunk("CMAP", std::string(48, 7));

struct Hostile {
    const char *name;
    std::string file; // named as files of its format are
    std::string bytes;
    const char *reason; // told by Load Image
};

void PrintTo(const Hostile &c, std::ostream *os) {
    *os << c.name;
}

std::vector<Hostile> hostile_files() {
    return {
        {"PcxSizeWraps", "wrap.pcx", pcx_header(65535, 65535, 0) + std::string(64, '\xC1'),
         "too large: 65536 x 65536, at most 4096 x 4096"},
        {"PcxHuge", "huge.pcx", pcx_header(32767, 65534, 32768) + std::string(64, '\xFF'),
         "too large: 32768 x 65535, at most 4096 x 4096"},
        {"BmpSizeWraps", "wrap.bmp", bmp(65536, 65536, 8, 0, 54, ""),
         "too large: 65536 x 65536, at most 4096 x 4096"},
        {"BmpHugeHeight", "tall.bmp", bmp(4, 0x7FFFFFFF, 24, 0, 54, std::string(16, 0)),
         REASON_TOO_LARGE},
        {"BmpMostNegativeHeight", "down.bmp", bmp(4, INT32_MIN, 24, 0, 54, std::string(16, 0)),
         REASON_TOO_LARGE},
        {"BmpOffsetPastTheEnd", "far.bmp", bmp(2, 2, 24, 0, 0x7FFFFFF0, std::string(16, 0)),
         REASON_TRUNCATED},
        {"BmpRle8RunPastTheRow", "run8.bmp",
         bmp(4, 2, 8, 1, 54 + 16, grey_palette(4) + std::string{9, 1, 0, 1}), REASON_UNREADABLE},
        {"BmpRle8LiteralPastTheRow", "lit8.bmp",
         bmp(4, 2, 8, 1, 54 + 16, grey_palette(4) + std::string{0, 6, 1, 2, 3, 1, 2, 3, 0, 1}),
         REASON_UNREADABLE},
        {"BmpRle8MovePastThePicture", "move8.bmp",
         bmp(4, 2, 8, 1, 54 + 16, grey_palette(4) + std::string{0, 2, 0, 5, 2, 1, 0, 1}),
         REASON_UNREADABLE},
        {"BmpRle4RunPastTheRow", "run4.bmp",
         bmp(4, 2, 4, 2, 54 + 16, grey_palette(4) + std::string{9, 0x12, 0, 1}), REASON_UNREADABLE},
        {"BmpRle4MovePastTheRow", "move4.bmp",
         bmp(4, 2, 4, 2, 54 + 16, grey_palette(4) + std::string{0, 2, 9, 0, 2, 1, 0, 1}),
         REASON_UNREADABLE},
        {"TgaPaletteOf300", "map.tga",
         tga(1, 1, 300, 2, 2, 8, std::string(900, 1) + std::string(4, 1)), REASON_UNREADABLE},
        {"TgaRleRunPastThePicture", "run.tga", tga(0, 10, 0, 2, 2, 24, "\xFF\x01\x02\x03"),
         REASON_UNREADABLE},
        {"TgaRawPacketPastThePicture", "raw.tga",
         tga(0, 11, 0, 2, 2, 8, std::string{5} + std::string(6, 1)), REASON_UNREADABLE},
        {"LbmColourMapOver768", "cmap.lbm",
         form("PBM ", bmhd(2, 2, 8, 0) + chunk("CMAP", std::string(3000, 1)) +
                          chunk("BODY", std::string(4, 1))),
         REASON_UNREADABLE},
        {"IlbmRunPastTheRow", "run.lbm",
         form("ILBM", bmhd(16, 1, 1, 1) + cmap + chunk("BODY", std::string{-9, 1})),
         REASON_UNREADABLE},
        {"PbmRunPastTheRow", "run_pbm.lbm",
         form("PBM ", bmhd(4, 2, 8, 1) + cmap + chunk("BODY", std::string{-20, 1, -3, 1})),
         REASON_UNREADABLE},
        {"PbmLiteralPastTheRow", "lit_pbm.lbm",
         form("PBM ", bmhd(4, 2, 8, 1) + cmap + chunk("BODY", std::string{9} + std::string(10, 1))),
         REASON_UNREADABLE},
        {"LbmBodyCutShort", "short.lbm",
         form("PBM ", bmhd(4, 4, 8, 0) + cmap + chunk("BODY", std::string(6, 1))),
         REASON_TRUNCATED},
    };
}

// A document with pixels in every face, and answers to the file dialogs
// and alerts.
class KeptDocument : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        open_blank_avatar();
        for (int i = 0; i < FRAME_COUNT; i++)
            for (int x = 0; x < FRAME_W; x++)
                putpixel(the_document().avatar->frames[i], x, (x * 7 + i) % FRAME_H,
                         1 + (x + i) % 200);
        snprintf(the_document().path, PATH_SIZE, "%s", "kept.pcx");
    }
    // The open document, pixel for pixel, with its state.
    std::string document() const {
        std::string s = std::string(the_document().path) + "|" +
                        std::to_string(document_modified()) + "|" + std::to_string(undo_steps()) +
                        "|";
        for (int i = 0; i < FRAME_COUNT; i++)
            for (int y = 0; y < FRAME_H; y++)
                for (int x = 0; x < FRAME_W; x++)
                    s += char(getpixel(the_document().avatar->frames[i], x, y));
        return s;
    }
    // Answers every file dialog with the path given, and records the alerts.
    void answer_every_dialog(const std::string &path) {
        prompts.clear();
        prompts.path_default = path;
    }
    ScriptedPrompts prompts;
};

class HostileFile : public KeptDocument, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileFile, OpenAndLoadImageRefuseItWithItsReason) {
    const Hostile &c = GetParam();
    write_bytes(c.file.c_str(), c.bytes);
    answer_every_dialog(c.file);
    const Avatar *open = the_document().avatar;
    std::string before = document();

    cmd_load_image();
    ASSERT_EQ(prompts.first_lines.size(), 1u);
    EXPECT_EQ(prompts.first_lines[0], "Could not read the picture:");
    EXPECT_EQ(prompts.second_lines[0], c.file);
    EXPECT_EQ(prompts.third_lines[0], c.reason);
    EXPECT_EQ(the_document().avatar, open);
    EXPECT_TRUE(document() == before) << "Load Image changed the document";

    // Open reads any file as an avatar file; none of these is one.
    cmd_open();
    ASSERT_EQ(prompts.first_lines.size(), 2u);
    EXPECT_EQ(prompts.first_lines[1], "Could not read the avatar file:");
    EXPECT_EQ(prompts.second_lines[1], c.file);
    EXPECT_NE(prompts.third_lines[1], "");
    EXPECT_EQ(the_document().avatar, open);
    EXPECT_TRUE(document() == before) << "Open changed the document";
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileFile, ::testing::ValuesIn(hostile_files()),
                         [](const ::testing::TestParamInfo<Hostile> &test) {
                             return std::string(test.param.name);
                         });

// PCX files given to Open: Open tells the reason of each.
TEST_F(KeptDocument, OpenToldWhyAPcxIsRefused) {
    Avatar *saved_avatar = create_blank_avatar();
    ASSERT_NE(saved_avatar, nullptr);
    for (int x = 0; x < FRAME_W; x++)
        putpixel(saved_avatar->frames[3], x, FRAME_H - 1, 5);
    ASSERT_TRUE(save_avatar(saved_avatar, game_palette(), "whole.pcx"));
    destroy_avatar(saved_avatar);
    std::string whole = read_bytes("whole.pcx");
    ASSERT_GT(whole.size(), 1000u);
    write_bytes("cut.pcx", whole.substr(0, 300));
    write_bytes("no_palette.pcx", whole.substr(0, whole.size() - 769));
    write_bytes("wrap.pcx", pcx_header(65535, 65535, 0) + std::string(64, '\xC1'));
    write_bytes("narrow.pcx",
                pcx_header(2, 57, 4) + std::string(58 * 4, 1) + '\x0C' + std::string(768, 3));
    write_bytes("empty.pcx", "");
    const struct {
        const char *file;
        std::string reason;
    } cases[] = {{"cut.pcx", REASON_TRUNCATED},
                 {"no_palette.pcx", REASON_TRUNCATED},
                 {"wrap.pcx", "too large: 65536 x 65536, at most 4096 x 4096"},
                 {"narrow.pcx", REASON_TOO_NARROW},
                 {"empty.pcx", REASON_UNREADABLE},
                 {"missing.pcx", strerror(ENOENT)},
                 {".", strerror(EISDIR)}};
    std::string before = document();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        answer_every_dialog(c.file);
        cmd_open();
        ASSERT_EQ(prompts.first_lines.size(), 1u);
        EXPECT_EQ(prompts.third_lines[0], c.reason);
        EXPECT_TRUE(document() == before);
    }
    // The whole file opens.
    answer_every_dialog("whole.pcx");
    cmd_open();
    EXPECT_TRUE(prompts.first_lines.empty());
    EXPECT_EQ(getpixel(the_document().avatar->frames[3], 10, FRAME_H - 1), 5);
}

// A well-formed chunky LBM of odd width (rows padded to even) loads whole.
TEST_F(KeptDocument, OddWidthChunkyLbmLoads) {
    std::string palette;
    for (int i = 0; i < 256; i++)
        palette += std::string{char(i), char(i), char(i)};
    // 3 x 2: rows "1 2 3" and "4 5 6", each padded with one byte.
    std::string body = {1, 2, 3, 9, 4, 5, 6, 9};
    for (int compression : {0, 1}) {
        SCOPED_TRACE(compression);
        std::string data = compression ? std::string{3, 1, 2, 3, 9, 3, 4, 5, 6, 9} : body;
        std::string file =
            form("PBM ", bmhd(3, 2, 8, compression) + chunk("CMAP", palette) + chunk("BODY", data));
        // With no palette to match to, the file's own indices.
        char why[128] = "";
        BITMAP *b = picture_from_bytes_as(&LBM_FORMAT, (const unsigned char *)file.data(),
                                          file.size(), nullptr, why, sizeof(why));
        ASSERT_NE(b, nullptr) << why;
        EXPECT_EQ(b->w, 3);
        EXPECT_EQ(b->h, 2);
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 3; x++)
                EXPECT_EQ(getpixel(b, x, y), 1 + x + 3 * y);
        destroy_bitmap(b);
    }
}

void make_sparse(const char *path, uint64_t size) {
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, (off_t)size), 0);
    close(fd);
}

// Things named like pictures that are no files: a pipe, a device, a folder,
// and a file that may not be read; and files too large to be read at all,
// told with their size and the limit. Open, Load Image and a drop each refuse
// them at once with the reason, without waiting on them or changing
// anything.
struct NotAFile {
    const char *name;
    const char *file;
    std::function<void()> make;
    std::string reason;
};

void PrintTo(const NotAFile &c, std::ostream *os) {
    *os << c.name;
}

std::vector<NotAFile> not_files() {
    return {
        {"Pipe", "pipe.png", [] { ASSERT_EQ(mkfifo("pipe.png", 0600), 0); }, REASON_NOT_A_FILE},
        {"Device", "zero.bmp", [] { ASSERT_EQ(symlink("/dev/zero", "zero.bmp"), 0); },
         REASON_NOT_A_FILE},
        // A device node of its own where the test may make one (as root).
        {"DeviceNode", "null.pcx",
         [] {
             if (mknod("null.pcx", S_IFCHR | 0600, makedev(1, 3)) != 0) {
                 ASSERT_EQ(symlink("/dev/null", "null.pcx"), 0);
             }
         },
         REASON_NOT_A_FILE},
        {"Folder", "folder.pcx", [] { ASSERT_EQ(mkdir("folder.pcx", 0700), 0); }, strerror(EISDIR)},
        {"Unreadable", "locked.tga",
         [] {
             write_bytes("locked.tga", std::string(18, '\0'));
             ASSERT_EQ(chmod("locked.tga", 0), 0);
         },
         strerror(EACCES)},
        // Sparse files: they take no room on the disk.
        {"AByteAboveTheCap", "big.png", [] { make_sparse("big.png", PICTURE_MAX_FILE_BYTES + 1); },
         "too large: 80.1 MB, at most 80 MB"},
        {"AboveTheCap", "bigger.tga", [] { make_sparse("bigger.tga", 100000000); },
         "too large: 95.4 MB, at most 80 MB"},
        {"FarAboveTheCap", "huge.bmp", [] { make_sparse("huge.bmp", 5ull << 30); },
         "too large: 5 GB, at most 80 MB"},
    };
}

class NotAFileNamedLikeAPicture : public KeptDocument,
                                  public ::testing::WithParamInterface<NotAFile> {};

// Whether anyone opened the pipe for reading while it was watched: a writer
// that does not wait can open it only then.
class PipeWatch {
  public:
    explicit PipeWatch(const char *path) : path_(path) {
        thread_ = std::thread([this] {
            while (!stop_) {
                int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    // Lets a reader that waits for a writer go on.
                    opened_ = true;
                    close(fd);
                }
                usleep(2000);
            }
        });
    }
    ~PipeWatch() {
        stop_ = true;
        thread_.join();
    }
    bool opened() const {
        return opened_;
    }

  private:
    std::string path_;
    std::atomic<bool> stop_{false}, opened_{false};
    std::thread thread_;
};

TEST_P(NotAFileNamedLikeAPicture, OpenAndLoadImageRefuseItAtOnceWithTheReason) {
    const NotAFile &c = GetParam();
    c.make();
    struct stat made;
    ASSERT_EQ(stat(c.file, &made), 0);
    PermissionBitsHold hold;
    std::unique_ptr<PipeWatch> watch;
    if (S_ISFIFO(made.st_mode))
        watch.reset(new PipeWatch(c.file));
    answer_every_dialog(c.file);
    const Avatar *open = the_document().avatar;
    std::string before = document();

    cmd_load_image();
    cmd_open();
    // Dropped on the window: neither opened nor waited on either.
    open_dropped_file(c.file);
    ASSERT_EQ(prompts.first_lines.size(), 3u);
    EXPECT_EQ(prompts.first_lines[0], "Could not read the picture:");
    EXPECT_EQ(prompts.first_lines[1], "Could not read the avatar file:");
    EXPECT_EQ(prompts.first_lines[2], "Could not read the picture:");
    for (size_t i = 0; i < prompts.first_lines.size(); i++) {
        EXPECT_EQ(prompts.second_lines[i], c.file);
        EXPECT_EQ(prompts.third_lines[i], c.reason);
    }
    EXPECT_EQ(the_document().avatar, open);
    EXPECT_TRUE(document() == before) << "the document changed";
    if (watch) {
        EXPECT_FALSE(watch->opened()) << "the pipe was opened";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileNamedLikeAPicture, ::testing::ValuesIn(not_files()),
                         [](const ::testing::TestParamInfo<NotAFile> &test) {
                             return std::string(test.param.name);
                         });

// A file the system gives no size for beforehand, as one that grows while it
// is read: read whole while it stays under the cap, else told too large
// with as much as was seen, one byte past the cap, and nothing kept.
TEST(FileRead, AFileLongerThanItsSizeIsReadWholeOrToldTooLarge) {
    const char *path = "/proc/self/cmdline";
    struct stat st;
    ASSERT_EQ(stat(path, &st), 0);
    ASSERT_EQ(st.st_size, 0) << "a size the system knows beforehand";
    std::string whole = read_bytes(path);
    ASSERT_GT(whole.size(), 10u);

    unsigned char *data = nullptr;
    size_t size = 0;
    ASSERT_EQ(read_whole_file(path, 1 << 20, &data, &size, nullptr), FILE_READ_DONE);
    EXPECT_EQ(std::string((const char *)data, size), whole);
    free(data);

    data = nullptr;
    EXPECT_EQ(read_whole_file(path, 10, &data, &size, nullptr), FILE_READ_TOO_LARGE);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 11u);
    char reason[80];
    FileBytes bytes;
    EXPECT_EQ(read_file_bytes(path, 10, &bytes, reason, sizeof(reason)), FILE_READ_TOO_LARGE);
    EXPECT_STREQ(reason, "too large: 11 bytes, at most 10 bytes");
    EXPECT_FALSE(bytes.data);
}

} // namespace
