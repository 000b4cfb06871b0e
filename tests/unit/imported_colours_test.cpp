// Pictures made by ImageMagick and netpbm from a grid of game colours, read
// as Load Image and Open read them, checked pixel by pixel: a pixel becomes
// see-through only when its colour is the game's see-through colour or its
// alpha is below half; every other one, palette entry 0 included, lands on
// the game entry of its colour.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "document/document.h"
#include "document/avatar.h"
#include "document/picture_codecs/picture_read.h"
#include "tests/support/headless.h"

namespace {

// A pixel of the grid: a game palette index, or SEE_THROUGH for the game's
// see-through colour itself, with its alpha.
enum { SEE_THROUGH = -1 };
struct Cell {
    int index;
    int alpha;
};

// Game entries far apart; the first is a dark grey, which every picture
// below has at its top-left pixel, so that it is entry 0 of their palettes.
const int DARK = 28;
const int SPREAD[] = {DARK, 157, 172, 180, 222, 7,   40,  60, 80, 100,
                      120,  140, 200, 210, 230, 240, 250, 5,  45, 20};

struct Rgb8 {
    int r, g, b;
    bool operator==(const Rgb8 &o) const {
        return r == o.r && g == o.g && b == o.b;
    }
};

// 8-bit components that read back as exactly the game entry.
Rgb8 colour_of(int index) {
    if (index == SEE_THROUGH)
        return Rgb8{255, 0, 255};
    const RGB &c = game_palette()[index];
    auto wide = [](int v) { return (v << 2) | (v >> 4); };
    return Rgb8{wide(c.r), wide(c.g), wide(c.b)};
}

struct Grid {
    int w, h;
    std::vector<Cell> cells;
    const Cell &at(int x, int y) const {
        return cells[(size_t)(y * w + x)];
    }
};

// 24 x 5: the colours in turn, the first at the top-left pixel; with the
// alphas in turn after that pixel when alphas are given.
Grid grid(const std::vector<int> &colours, const std::vector<int> &alphas = {255}) {
    Grid g{24, 5, {}};
    for (int i = 0; i < g.w * g.h; i++) {
        int index = colours[(size_t)(i * 7) % colours.size()];
        g.cells.push_back(Cell{index, i == 0 ? 255 : alphas[(size_t)i % alphas.size()]});
    }
    return g;
}

// The first n of SPREAD, with first in place of the dark grey.
std::vector<int> spread(size_t n, int first = DARK) {
    std::vector<int> v(SPREAD, SPREAD + n);
    v[0] = first;
    return v;
}

std::vector<Cell> cells_of(const std::vector<int> &colours) {
    std::vector<Cell> cells;
    for (int index : colours)
        cells.push_back(Cell{index, 255});
    return cells;
}

// Writes the grid as a PAM (with alpha) or a plain PPM for the tools to read.
void write_source(const Grid &g, const char *path, bool alpha) {
    std::string s = alpha ? "P7\nWIDTH " + std::to_string(g.w) + "\nHEIGHT " + std::to_string(g.h) +
                                "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                          : "P6\n" + std::to_string(g.w) + " " + std::to_string(g.h) + "\n255\n";
    for (const Cell &c : g.cells) {
        Rgb8 rgb = colour_of(c.index);
        s += char(rgb.r);
        s += char(rgb.g);
        s += char(rgb.b);
        if (alpha)
            s += char(c.alpha);
    }
    write_bytes(path, s);
}

// Entry 0 of a picture file's own palette, where each format keeps it.
Rgb8 first_entry(const std::string &b, const std::string &format) {
    auto u = [&](size_t i) { return i < b.size() ? (int)(unsigned char)b[i] : -1; };
    size_t at;
    if (format == "bmp") {
        at = 14 + (size_t)u(14);
        return Rgb8{u(at + 2), u(at + 1), u(at)};
    }
    if (format == "tga") {
        at = 18 + (size_t)u(0);
        return Rgb8{u(at + 2), u(at + 1), u(at)};
    }
    if (format == "pcx")
        at = b.size() - 768;
    else if (format == "lbm")
        at = b.find("CMAP") + 8;
    else
        at = b.find("PLTE") + 4;
    return Rgb8{u(at), u(at + 1), u(at + 2)};
}

struct Imported {
    const char *name;
    std::vector<int> colours; // in the order of the palette the tools are given
    std::vector<int> alphas;  // in turn after the top-left pixel; none: opaque
    // Shell command from src.ppm (or src.pam with alpha) and the colour map
    // map.ppm to the picture file.
    const char *make;
    const char *file;
    int bits;               // bits a pixel the file must have, read from it; 0: not checked
    const char *palette_of; // the format whose entry 0 is checked, or none
};

void PrintTo(const Imported &c, std::ostream *os) {
    *os << c.name;
}

std::vector<Imported> imported() {
    const std::vector<int> opaque = {255}, alphas = {255, 0, 100, 127, 128, 200};
    // ImageMagick 6 writes a TGA's rows top first whatever its header says
    // unless the orientation is given.
    return {
        {"OneBitBmpWithBlackAtEntry0",
         {31, 1},
         opaque,
         "ppmtobmp -mapfile=map.ppm src.ppm > pic.bmp",
         "pic.bmp",
         1,
         "bmp"},
        {"FourBitBmpWithDarkEntry0", spread(6), opaque,
         "ppmtobmp -mapfile=map.ppm src.ppm > pic.bmp", "pic.bmp", 4, "bmp"},
        {"EightBitBmpWithDarkEntry0", spread(20), opaque,
         "ppmtobmp -mapfile=map.ppm src.ppm > pic.bmp", "pic.bmp", 8, "bmp"},
        {"EightBitPcxWithDarkEntry0", spread(20), opaque,
         "ppmtopcx -8bit -palette=map.ppm src.ppm > pic.pcx", "pic.pcx", 8, "pcx"},
        {"MappedTgaWithDarkEntry0", spread(20), opaque,
         "convert src.ppm -type Palette -orient TopLeft pic.tga", "pic.tga", 8, "tga"},
        {"IlbmWithDarkEntry0", spread(20), opaque, "ppmtoilbm src.ppm > pic.lbm", "pic.lbm", 0,
         "lbm"},
        {"PalettePngWithDarkEntry0", spread(20), opaque, "convert src.ppm PNG8:pic.png", "pic.png",
         0, "png"},
        {"PcxWhoseEntry0IsTheSeeThroughColour", spread(20, SEE_THROUGH), opaque,
         "ppmtopcx -8bit -palette=map.ppm src.ppm > pic.pcx", "pic.pcx", 8, "pcx"},
        {"FourBitBmpWhoseEntry0IsTheSeeThroughColour", spread(5, SEE_THROUGH), opaque,
         "ppmtobmp -mapfile=map.ppm src.ppm > pic.bmp", "pic.bmp", 4, "bmp"},
        {"TrueColourBmpWithTheSeeThroughColour", spread(20, SEE_THROUGH), opaque,
         "convert src.ppm -type TrueColor BMP3:pic.bmp", "pic.bmp", 24, nullptr},
        {"ThirtyTwoBitBmpWithAlpha", spread(20), alphas, "convert src.pam BMP:pic.bmp", "pic.bmp",
         32, nullptr},
        {"ThirtyTwoBitTgaWithAlpha", spread(20), alphas, "convert src.pam -orient TopLeft pic.tga",
         "pic.tga", 32, nullptr},
        {"TwentyFourBitIlbm", spread(20, SEE_THROUGH), opaque,
         "ppmtoilbm -24force src.ppm > pic.lbm", "pic.lbm", 24, nullptr},
    };
}

// Bits a pixel as the file's header gives them.
int file_bits(const std::string &b, const char *file) {
    std::string name = file;
    auto u = [&](size_t i) { return i < b.size() ? (int)(unsigned char)b[i] : -1; };
    if (name.find(".bmp") != std::string::npos)
        return u(28);
    if (name.find(".pcx") != std::string::npos)
        return u(3) * u(65);
    if (name.find(".tga") != std::string::npos)
        return u(16);
    if (name.find(".lbm") != std::string::npos)
        return u(b.find("BMHD") + 16);
    return 0;
}

class ImportedColours : public EditorFixture, public ::testing::WithParamInterface<Imported> {};

TEST_P(ImportedColours, EveryPixelLandsOnItsGameEntry) {
    const Imported &c = GetParam();
    Grid source = grid(c.colours, c.alphas);
    bool alpha = c.alphas.size() > 1;
    write_source(source, alpha ? "src.pam" : "src.ppm", alpha);
    write_source(Grid{(int)c.colours.size(), 1, cells_of(c.colours)}, "map.ppm", false);
    ASSERT_EQ(system((std::string(c.make) + " 2>/dev/null").c_str()), 0) << c.make;
    std::string bytes = read_bytes(c.file);
    if (c.bits) {
        ASSERT_EQ(file_bits(bytes, c.file), c.bits) << "the tool made another kind of file";
    }
    if (c.palette_of) {
        Rgb8 entry = first_entry(bytes, c.palette_of), top_left = colour_of(source.at(0, 0).index);
        ASSERT_TRUE(entry == top_left)
            << "entry 0 of the file's palette is " << entry.r << "," << entry.g << "," << entry.b
            << ", not the top-left colour " << top_left.r << "," << top_left.g << "," << top_left.b;
    }

    char reason[160] = "";
    BITMAP *picture = read_picture_file(c.file, game_palette(), reason, sizeof(reason));
    ASSERT_NE(picture, nullptr) << reason;
    ASSERT_EQ(picture->w, source.w);
    ASSERT_EQ(picture->h, source.h);
    for (int y = 0; y < source.h; y++)
        for (int x = 0; x < source.w; x++) {
            const Cell &cell = source.at(x, y);
            int expected = cell.index == SEE_THROUGH || cell.alpha < 128 ? 0 : cell.index;
            EXPECT_EQ(getpixel(picture, x, y), expected)
                << "pixel " << x << "," << y << " of alpha " << cell.alpha;
        }
    destroy_bitmap(picture);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ImportedColours, ::testing::ValuesIn(imported()),
                         [](const ::testing::TestParamInfo<Imported> &test) {
                             return std::string(test.param.name);
                         });

// Open of a picture that is not an avatar matches it the same way: the
// dark entry 0 leaves no see-through specks in the faces.
TEST_F(ImportedColours, OpenOfAPictureKeepsItsDarkEntry0) {
    Grid source = grid({DARK});
    for (int x = 12; x < 24; x++)
        for (int y = 0; y < source.h; y++)
            source.cells[(size_t)(y * source.w + x)].index = SPREAD[1];
    write_source(source, "src.ppm", false);
    ASSERT_EQ(system("convert src.ppm -type Palette PCX:pic.pcx 2>/dev/null"), 0);
    ASSERT_TRUE(first_entry(read_bytes("pic.pcx"), "pcx") == colour_of(DARK));

    char reason[160] = "";
    Avatar *avatar = read_avatar_file("pic.pcx", game_palette(), reason, sizeof(reason));
    ASSERT_NE(avatar, nullptr) << reason;
    // Strips of 6 columns: the first two faces dark, the other two the other colour.
    for (int i = 0; i < FRAME_COUNT; i++)
        for (int y = 0; y < FRAME_H; y++)
            for (int x = 0; x < FRAME_W; x++)
                ASSERT_EQ(getpixel(avatar->frames[i], x, y), i < 2 ? DARK : SPREAD[1])
                    << "face " << i << " at " << x << "," << y;
    destroy_avatar(avatar);
}

} // namespace
