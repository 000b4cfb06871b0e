// Pictures over the system's clipboard: the editor's copy in every encoding
// reads back through ImageMagick with colour 0 transparent where the format
// has alpha; pictures ImageMagick made come in as game palette indices, at
// their own size or shrunk to the face with their proportions; damaged
// bytes are refused with a reason.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "document/clipboard_picture.h"
#include "document/document.h"
#include "tests/support/command_output.h"
#include "tests/support/headless.h"

namespace {

// Indices into game_palette(), compared directly with getpixel results. None is 0, because 0
// stands for a transparent pixel in these tests.
const int RED = 157, BLUE = 222, GREEN = 180, YELLOW = 172;

// The iterator pair copies by length, so zero bytes inside a picture survive.
std::vector<unsigned char> bytes_of(const std::string &text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

class ClipboardPictures : public EditorFixture {
  protected:
    // ASSERT_EQ leaves only this function, so a failed convert marks the test as failed but the
    // caller carries on with its next line.
    static void make(const std::string &command) {
        ASSERT_EQ(system(("/usr/bin/convert " + command + " 2>/dev/null").c_str()), 0) << command;
    }
    // Palette components run from 0 to 63. Repeating the top two bits at the bottom spreads them
    // over 0 to 255: 63 gives 252 | 3 = 255 and 32 gives 128 | 2 = 130. Shifting the result right
    // by two gives v back, so no precision is lost on the way in.
    static int wide(int v) {
        return (v << 2) | (v >> 4);
    }
    // "rgb(r,g,b)" of game palette entry i, as 8-bit values that read back as it.
    static std::string colour(int i) {
        // The single quotes keep the shell from taking the parentheses as its own syntax.
        const RGB &c = game_palette()[i];
        return "'rgb(" + std::to_string(wide(c.r)) + "," + std::to_string(wide(c.g)) + "," +
               std::to_string(wide(c.b)) + ")'";
    }
    // A w x h picture by ImageMagick, left half left, right half right
    // (none: transparent), written as format:file.
    static void halves(const std::string &file, int w, int h, int left, int right) {
        // Only the right half treats 0 as transparent; a left of 0 would be painted in the colour
        // of palette entry 0.
        std::string right_fill = right ? colour(right) : std::string("none");
        // Rectangle corners are inclusive. A width of 6 gives columns 0 to 2 and 3 to 5; an odd
        // width such as 65 gives 0 to 32 and 33 to 64, so the middle column goes left.
        // Antialiasing is off because a blended edge pixel would match neither palette entry.
        make("-size " + std::to_string(w) + "x" + std::to_string(h) + " xc:none +antialias -fill " +
             colour(left) + " -draw 'rectangle 0,0 " + std::to_string((w - 1) / 2) + "," +
             std::to_string(h - 1) + "' -fill " + right_fill + " -draw 'rectangle " +
             std::to_string((w + 1) / 2) + ",0 " + std::to_string(w - 1) + "," +
             std::to_string(h - 1) + "' " + file);
    }
    // Returns a bitmap that the caller destroys, or null with the cause in reason. The default
    // limits are the size of the face, 64 x 58.
    BITMAP *to_indices(ClipboardFormat format, const std::string &bytes, int max_w = 64,
                       int max_h = 58) {
        ClipboardPicture picture{format, bytes_of(bytes)};
        // Emptied first, so that a text found afterwards comes from this call and not from an
        // earlier case.
        reason[0] = 0;
        return clipboard_picture_to_indices(picture, game_palette(), max_w, max_h, reason,
                                            sizeof(reason));
    }
    char reason[160];
};

TEST_F(ClipboardPictures, EveryEncodingReadsBackWithColourZeroTransparentWhereItCanBe) {
    // The copy's 5 x 4 pixels at the top-left of the editor's 64 x 58
    // clipboard, with see-through pixels on a diagonal; the rest is not copied.
    BITMAP *clipboard = create_bitmap(64, 58);
    // Yellow is not among the copied colours, so a pixel taken from outside the 5 x 4 corner shows
    // up as a mismatch.
    clear_to_color(clipboard, YELLOW);
    const int colours[] = {RED, BLUE, GREEN};
    // Opaque neighbours in a row differ, so a row shifted by a pixel or stored upside down is
    // noticed. For example (1,0) is BLUE, (2,0) is GREEN and (3,0) is RED, while (0,0), (1,1),
    // (2,2) and (3,3) are 0.
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 5; x++)
            putpixel(clipboard, x, y, x == y ? 0 : colours[(x + y) % 3]);
    struct Case {
        ClipboardFormat format;
        const char *file;
        // False means that index 0 is expected back as the opaque colour of palette entry 0.
        bool alpha;
    } cases[] = {{CLIPBOARD_PNG, "copy.png", true},
                 {CLIPBOARD_BMP, "copy.bmp", true},
                 {CLIPBOARD_DIBV5, "copy_v5.bmp", true},
                 {CLIPBOARD_DIB, "copy_dib.bmp", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(encode_clipboard_picture(clipboard, 5, 4, game_palette(), c.format, &bytes,
                                             reason, sizeof(reason)))
            << reason;
        // A DIB becomes a file with the header that a reader of files wants.
        if (c.format == CLIPBOARD_DIB || c.format == CLIPBOARD_DIBV5)
            bytes = bmp_file_of_dib(bytes.data(), bytes.size());
        write_bytes(c.file, std::string(bytes.begin(), bytes.end()));
        std::istringstream size(
            output_of(std::string("/usr/bin/identify -format '%w %h' ") + c.file + " 2>/dev/null"));
        // If identify prints nothing the extraction leaves these untouched, and the zeros then
        // fail the size checks.
        int w = 0, h = 0;
        size >> w >> h;
        ASSERT_EQ(w, 5);
        ASSERT_EQ(h, 4);
        std::string rgba =
            output_of(std::string("/usr/bin/convert ") + c.file + " -depth 8 rgba:- 2>/dev/null");
        // Four bytes a pixel, 80 in all. A failed convert gives a shorter string, which the
        // indexing below would run past.
        ASSERT_EQ(rgba.size(), 5u * 4 * 4);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 5; x++) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                // Rows follow each other without padding: pixel (3,2) starts at byte (2 * 5 + 3) *
                // 4 = 52.
                const unsigned char *p = (const unsigned char *)rgba.data() + (y * 5 + x) * 4;
                int i = getpixel(clipboard, x, y);
                // A transparent pixel may carry any colour, so only its alpha is compared.
                if (i == 0 && c.alpha) {
                    EXPECT_EQ(p[3], 0);
                    continue;
                }
                const RGB &e = game_palette()[i];
                EXPECT_EQ(p[0], wide(e.r));
                EXPECT_EQ(p[1], wide(e.g));
                EXPECT_EQ(p[2], wide(e.b));
                EXPECT_EQ(p[3], 255);
            }
    }
    destroy_bitmap(clipboard);
}

TEST_F(ClipboardPictures, PicturesOfOtherProgramsComeInAsPaletteIndices) {
    // The prefix picks the encoding whatever the file is called. PNG32 keeps an alpha channel;
    // BMP3 has none, which is why its two halves are both opaque.
    halves("PNG32:half.png", 6, 4, RED, 0);
    halves("BMP3:opaque.bmp", 6, 4, GREEN, BLUE);
    // ImageMagick's BMP with alpha has a version 5 header, as CF_DIBV5 does.
    halves("BMP:alpha.bmp", 6, 4, YELLOW, 0);
    std::string png = read_bytes("half.png"), opaque = read_bytes("opaque.bmp"),
                alpha = read_bytes("alpha.bmp");
    // A BMP file header takes 14 bytes, and the header after it begins with its own size, low byte
    // first. A file too short to hold that yields 0 and fails here.
    ASSERT_EQ(opaque.size() > 18 ? (unsigned char)opaque[14] : 0, 40) << "not a plain header";
    ASSERT_EQ(alpha.size() > 18 ? (unsigned char)alpha[14] : 0, 124) << "not a version 5 header";
    // Dropping the first 14 bytes of a BMP file leaves a DIB, the form without a file header.
    struct Case {
        const char *what;
        ClipboardFormat format;
        std::string bytes;
        int left, right;
    } cases[] = {
        {"PNG with alpha", CLIPBOARD_PNG, png, RED, 0},
        {"BMP", CLIPBOARD_BMP, opaque, GREEN, BLUE},
        {"DIB", CLIPBOARD_DIB, opaque.substr(14), GREEN, BLUE},
        {"DIB with a version 5 header", CLIPBOARD_DIBV5, alpha.substr(14), YELLOW, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BITMAP *picture = to_indices(c.format, c.bytes);
        ASSERT_NE(picture, nullptr) << reason;
        ASSERT_EQ(picture->w, 6);
        ASSERT_EQ(picture->h, 4);
        // The split at column 3 is the one halves() draws for a width of 6.
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 6; x++)
                EXPECT_EQ(getpixel(picture, x, y), x < 3 ? c.left : c.right) << x << "," << y;
        destroy_bitmap(picture);
    }
}

// One scale serves both sides, set by the side that exceeds its limit most, and a picture that
// fits is not enlarged. 65 x 58 is scaled by 64/65, so its height 57.1 becomes 57. 4096 x 2 would
// have a height of 0.03, which is raised to 1.
TEST_F(ClipboardPictures, PicturesLargerThanTheFaceAreShrunkWithTheirProportions) {
    struct Case {
        int w, h;               // the picture
        int shrunk_w, shrunk_h; // in the face
    } cases[] = {
        {64, 58, 64, 58}, {10, 3, 10, 3},   {128, 58, 64, 29}, {64, 116, 32, 58},
        {65, 58, 64, 57}, {4096, 2, 64, 1}, {2, 4096, 1, 58},  {640, 580, 64, 58},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        halves("BMP3:big.bmp", c.w, c.h, RED, BLUE);
        BITMAP *picture = to_indices(CLIPBOARD_BMP, read_bytes("big.bmp"));
        ASSERT_NE(picture, nullptr) << reason;
        EXPECT_EQ(picture->w, c.shrunk_w);
        EXPECT_EQ(picture->h, c.shrunk_h);
        // Each half stays where it was.
        if (picture->w >= 2) {
            // A result one column wide, as from 2 x 4096, has no separate halves to look at and
            // skips this.
            EXPECT_EQ(getpixel(picture, 0, picture->h - 1), RED);
            EXPECT_EQ(getpixel(picture, picture->w - 1, 0), BLUE);
        }
        destroy_bitmap(picture);
    }
}

TEST_F(ClipboardPictures, DamagedBytesAreRefusedWithAReason) {
    halves("BMP3:good.bmp", 4, 4, RED, BLUE);
    // Each DIB case but the empty one starts from these valid bytes and changes one thing, so that
    // the refusal can be put down to that change.
    std::string dib = read_bytes("good.bmp").substr(14);
    // Writes v low byte first, as BMP headers store numbers. In the header, offset 0 is its size,
    // 4 the width, 8 the height and 32 the number of colours used.
    auto with_u32 = [&](size_t at, uint32_t v) {
        std::string d = dib;
        for (int i = 0; i < 4; i++)
            d[at + i] = (char)(v >> (8 * i) & 0xFF);
        return d;
    };
    // Used for offset 14, the bits per pixel.
    auto with_u16 = [&](size_t at, uint16_t v) {
        std::string d = dib;
        d[at] = (char)(v & 0xFF);
        d[at + 1] = (char)(v >> 8);
        return d;
    };
    // The extreme numbers aim at arithmetic: 0xFFFFFFF0 plus 16 wraps to 0 in 32 bits, and
    // 0x80000000 read as a signed height has no positive counterpart.
    struct Case {
        const char *what;
        ClipboardFormat format;
        std::string bytes;
    } cases[] = {
        {"nothing", CLIPBOARD_DIB, ""},
        {"shorter than any header", CLIPBOARD_DIB, dib.substr(0, 11)},
        {"a header longer than the bytes", CLIPBOARD_DIB, with_u32(0, 0xFFFFFFF0u)},
        {"a header of no known size", CLIPBOARD_DIB, with_u32(0, 20)},
        {"64 bits a pixel", CLIPBOARD_DIB, with_u16(14, 64)},
        {"a colour table beyond the bytes", CLIPBOARD_DIB, with_u32(32, 0x40000000u)},
        {"pixels cut short", CLIPBOARD_DIB, dib.substr(0, dib.size() - 5)},
        {"a width of a billion", CLIPBOARD_DIB, with_u32(4, 1000000000u)},
        {"a height of minus two billion", CLIPBOARD_DIB, with_u32(8, 0x80000000u)},
        {"a BMP that is text", CLIPBOARD_BMP, "BM this is no picture at all"},
        {"a PNG that is text", CLIPBOARD_PNG, "\x89PNG\r\n\x1a\n and then nothing"},
        {"a PNG cut short", CLIPBOARD_PNG, read_bytes("good.bmp").substr(0, 3)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BITMAP *picture = to_indices(c.format, c.bytes);
        EXPECT_EQ(picture, nullptr);
        EXPECT_NE(reason[0], 0) << "no reason given";
        if (picture)
            destroy_bitmap(picture);
    }
}

} // namespace
