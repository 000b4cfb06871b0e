// PNG pictures made by ImageMagick, read as Load Image reads them: every
// pixel lands on the expected game palette index, transparency below alpha
// 128 becomes index 0, and files that are too large, cut short, damaged or
// no PNG at all are refused with their reason. A damaged PNG read again and
// again leaves nothing allocated behind.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "document/document.h"
#include "document/picture_codecs/picture_read.h"
#include "tests/support/headless.h"

// LeakSanitizer's check, in a build that has it.
extern "C" int __lsan_do_recoverable_leak_check(void) __attribute__((weak));

namespace {

class PngRead : public EditorFixture {
  protected:
    static void make(const std::string &command) {
        ASSERT_EQ(system(("/usr/bin/convert " + command + " 2>/dev/null").c_str()), 0) << command;
    }
    // "rgb(r,g,b)" of game palette entry i, as 8-bit values that read back as it.
    static std::string colour(int i, const char *alpha = nullptr) {
        const RGB &c = game_palette()[i];
        auto wide = [](int v) { return std::to_string((v << 2) | (v >> 4)); };
        std::string rgb = wide(c.r) + "," + wide(c.g) + "," + wide(c.b);
        return alpha ? "'rgba(" + rgb + "," + alpha + ")'" : "'rgb(" + rgb + ")'";
    }
    BITMAP *read(const char *path) {
        reason[0] = 0;
        return read_picture_file(path, game_palette(), reason, sizeof(reason));
    }
    char reason[160];
};

TEST_F(PngRead, EveryKindOfPngGetsItsIndicesAndTransparencyIsSeeThrough) {
    const int a = 157, b = 222, c = 180, d = 172;
    std::string quadrants = " -fill " + colour(a) + " -draw 'rectangle 0,0 3,2'" + " -fill " +
                            colour(b) + " -draw 'rectangle 4,0 7,2'" + " -fill " + colour(c) +
                            " -draw 'rectangle 0,3 3,5'" + " -fill " + colour(d) +
                            " -draw 'rectangle 4,3 7,5'";
    make("-size 8x6 xc:black +antialias" + quadrants + " PNG8:palette.png");
    // The same with alpha 0, 100 and 200 in three quadrants.
    make("-size 8x6 xc:none +antialias -fill " + colour(a) + " -draw 'rectangle 0,0 3,2' -fill " +
         colour(b, "0") + " -draw 'rectangle 4,0 7,2'" + " -fill " + colour(c, "0.392") +
         " -draw 'rectangle 0,3 3,5' -fill " + colour(d, "0.784") +
         " -draw 'rectangle 4,3 7,5' PNG32:alpha.png");
    // 16 bits per channel, which the decoder narrows; interlaced, whose
    // rows come in seven passes.
    make("palette.png -depth 16 PNG48:deep.png");
    make("alpha.png -interlace PNG PNG32:interlaced.png");

    ASSERT_EQ(read_bytes("palette.png")[25], 3) << "not a palette PNG";
    ASSERT_EQ(read_bytes("alpha.png")[25], 6) << "not a true-colour PNG with alpha";
    ASSERT_EQ(read_bytes("interlaced.png")[28], 1) << "not interlaced";
    struct Case {
        const char *file;
        int expected[4];
    } cases[] = {
        {"palette.png", {a, b, c, d}},
        {"alpha.png", {a, 0, 0, d}},
        {"deep.png", {a, b, c, d}},
        {"interlaced.png", {a, 0, 0, d}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.file);
        BITMAP *picture = read(k.file);
        ASSERT_NE(picture, nullptr) << reason;
        ASSERT_EQ(bitmap_color_depth(picture), 8);
        ASSERT_EQ(picture->w, 8);
        ASSERT_EQ(picture->h, 6);
        for (int y = 0; y < 6; y++)
            for (int x = 0; x < 8; x++)
                EXPECT_EQ(getpixel(picture, x, y), k.expected[(y >= 3) * 2 + (x >= 4)])
                    << x << "," << y;
        destroy_bitmap(picture);
    }
}

uint32_t crc32_of(const std::string &bytes, size_t from, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < from + n; i++) {
        c ^= (unsigned char)bytes[i];
        for (int k = 0; k < 8; k++)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// A large PNG whose picture data is damaged half-way, behind a chunk
// checksum made to match: the decoder starts on it and fails inside.
std::string damaged_inside(std::string png) {
    size_t idat = png.find("IDAT") - 4;
    size_t length = (size_t)(unsigned char)png[idat] << 24 |
                    (size_t)(unsigned char)png[idat + 1] << 16 |
                    (size_t)(unsigned char)png[idat + 2] << 8 | (unsigned char)png[idat + 3];
    for (size_t i = idat + 8 + length / 2; i < idat + 8 + length / 2 + 64; i++)
        png[i] = (char)(png[i] ^ 0x5A);
    uint32_t crc = crc32_of(png, idat + 4, 4 + length);
    for (int k = 0; k < 4; k++)
        png[idat + 8 + length + (size_t)k] = (char)(crc >> (24 - 8 * k));
    return png;
}

TEST_F(PngRead, BadFilesAreRefusedWithTheirReason) {
    make("-size 4097x2 xc:red PNG24:wide.png");
    make("-size 3x3 xc:red PNG24:small.png");
    std::string small = read_bytes("small.png");
    ASSERT_GT(small.size(), 40u);
    // Width and height whose product overflows 32 bits.
    std::string huge = small;
    huge.replace(16, 8, std::string("\x7f\xff\xff\xff\x7f\xff\xff\xff", 8));
    write_bytes("huge.png", huge);
    write_bytes("short.png", small.substr(0, 20));
    // A sound header followed by data that is not a chunk.
    write_bytes("damaged.png", small.substr(0, 33) + std::string(200, '\x55'));
    // A large picture cut inside its pixel data; one with a byte changed
    // there; one damaged behind a matching checksum.
    make("-seed 1 -size 500x500 plasma:fractal PNG24:big.png");
    std::string big = read_bytes("big.png");
    ASSERT_GT(big.size(), 50000u);
    write_bytes("cut.png", big.substr(0, big.size() / 2));
    write_bytes("inside.png", damaged_inside(big));
    big[big.size() / 2] ^= 0x40;
    write_bytes("flipped.png", big);
    write_bytes("text.png", "just some words, not a picture\n");

    struct Case {
        const char *file;
        std::string reason;
    } cases[] = {
        {"wide.png", "too large: 4097 x 2, at most 4096 x 4096"},
        {"huge.png", REASON_TOO_LARGE},
        {"short.png", REASON_TRUNCATED},
        {"damaged.png", REASON_DAMAGED},
        {"cut.png", REASON_TRUNCATED},
        {"flipped.png", REASON_DAMAGED},
        {"inside.png", REASON_DAMAGED},
        {"text.png", REASON_UNREADABLE},
        {"missing.png", "No such file or directory"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.file);
        EXPECT_EQ(read(k.file), nullptr);
        EXPECT_EQ(reason, k.reason);
    }
}

// Twenty failed reads of a PNG damaged where the decoder is well under way
// leave no allocation behind.
TEST_F(PngRead, FailedReadsLeaveNothingAllocated) {
    if (!__lsan_do_recoverable_leak_check)
        GTEST_SKIP() << "built without LeakSanitizer";
    make("-seed 2 -size 1000x1000 plasma:fractal PNG24:big.png");
    write_bytes("inside.png", damaged_inside(read_bytes("big.png")));
    for (int i = 0; i < 20; i++) {
        ASSERT_EQ(read("inside.png"), nullptr);
        ASSERT_EQ(std::string(reason), REASON_DAMAGED);
    }
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "memory leaked; see the report above";
}

} // namespace
