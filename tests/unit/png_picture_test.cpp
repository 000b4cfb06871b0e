// PNG pictures made by ImageMagick: every pixel lands on the expected game
// palette index, transparency below alpha 128 becomes index 0, and files that
// are too large, cut short, damaged or no PNG at all are refused with a reason
// before or instead of being decoded.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "state/session.h"
#include "document/png_picture.h"
#include "tests/support/headless.h"

namespace {

class PngPicture : public EditorFixture {
  protected:
    static void make(const std::string &command) {
        ASSERT_EQ(system(("/usr/bin/convert " + command + " 2>/dev/null").c_str()), 0) << command;
    }
    // "rgb(r,g,b)" of game palette entry i, as 8-bit values that read back as it.
    static std::string colour(int i, const char *alpha = nullptr) {
        const RGB &c = session.game_palette[i];
        auto wide = [](int v) { return std::to_string((v << 2) | (v >> 4)); };
        std::string rgb = wide(c.r) + "," + wide(c.g) + "," + wide(c.b);
        return alpha ? "'rgba(" + rgb + "," + alpha + ")'" : "'rgb(" + rgb + ")'";
    }
    BITMAP *read(const char *path) {
        reason[0] = 0;
        return read_png_picture(path, session.game_palette, reason, sizeof(reason));
    }
    char reason[160];
};

TEST_F(PngPicture, PaletteAndTrueColourPixelsGetTheirIndicesAndTransparencyIsSeeThrough) {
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
    // 16 bits per channel, which the decoder narrows.
    make("palette.png -depth 16 PNG48:deep.png");

    ASSERT_EQ(read_bytes("palette.png")[25], 3) << "not a palette PNG";
    ASSERT_EQ(read_bytes("alpha.png")[25], 6) << "not a true-colour PNG with alpha";
    struct Case {
        const char *file;
        int expected[4];
    } cases[] = {
        {"palette.png", {a, b, c, d}},
        {"alpha.png", {a, 0, 0, d}},
        {"deep.png", {a, b, c, d}},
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

TEST_F(PngPicture, BadFilesAreRefusedWithTheirReason) {
    make("-size 4097x2 xc:red PNG24:wide.png");
    make("-size 3x3 xc:red PNG24:small.png");
    std::string small = read_bytes("small.png");
    ASSERT_GT(small.size(), 40u);
    // Width and height whose product overflows 32 bits.
    std::string huge = small;
    huge.replace(16, 8, std::string("\x7f\xff\xff\xff\x7f\xff\xff\xff", 8));
    write_bytes("huge.png", huge);
    write_bytes("short.png", small.substr(0, 20));
    // A sound header followed by data that is not a compressed picture.
    std::string damaged = small.substr(0, 33) + std::string(200, '\x55');
    write_bytes("damaged.png", damaged);
    // A large picture cut inside its pixel data, and one with a byte changed
    // there: refused before decoding, so nothing decoded is left behind.
    make("-seed 1 -size 500x500 plasma:fractal PNG24:big.png");
    std::string big = read_bytes("big.png");
    ASSERT_GT(big.size(), 50000u);
    write_bytes("cut.png", big.substr(0, big.size() / 2));
    big[big.size() / 2] ^= 0x40;
    write_bytes("flipped.png", big);
    write_bytes("text.png", "just some words, not a picture\n");

    struct Case {
        const char *file;
        const char *reason;
    } cases[] = {
        {"wide.png", "It is 4097 x 2 pixels; at most 4096 x 4096."},
        {"huge.png", "It is 2147483647 x 2147483647 pixels; at most 4096 x 4096."},
        {"short.png", "The PNG file is cut short or damaged."},
        {"damaged.png", "The PNG file is cut short or damaged."},
        {"cut.png", "The PNG file is cut short or damaged."},
        {"flipped.png", "The PNG file is cut short or damaged."},
        {"text.png", "It is not a PNG picture."},
        {"missing.png", "No such file or directory."},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.file);
        EXPECT_EQ(read(k.file), nullptr);
        EXPECT_STREQ(reason, k.reason);
    }
}

TEST_F(PngPicture, ChosenByNameOrByContent) {
    make("-size 2x2 xc:red PNG24:real.png");
    write_bytes("renamed.pcx", read_bytes("real.png"));
    write_bytes("plain.pcx", "not a png");
    EXPECT_TRUE(is_png_path("real.png"));
    EXPECT_TRUE(is_png_path("renamed.pcx"));
    EXPECT_TRUE(is_png_path("SHOUTED.PNG")) << "by name, even before it exists";
    EXPECT_FALSE(is_png_path("plain.pcx"));
    EXPECT_FALSE(is_png_path("absent.bmp"));
}

} // namespace
