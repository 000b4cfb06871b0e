// Nearest-colour matching into another palette: only the target's
// see-through colour becomes index 0, whatever index holds it (entry 0 of
// the source is matched like any other), ties go to the lowest index, pure
// black goes to the darkest entry.
#include <allegro.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "document/palette_match.h"
#include "tests/support/headless.h"

namespace {

void set_rgb(RGB *pal, int i, int r, int g, int b) {
    pal[i].r = (unsigned char)r;
    pal[i].g = (unsigned char)g;
    pal[i].b = (unsigned char)b;
}

// Every entry a different colour, none of them pure black.
void fill_distinct(RGB *pal) {
    for (int i = 0; i < 256; i++)
        set_rgb(pal, i, i & 63, (i >> 6) * 20, 5);
}

void fill_all(RGB *pal, int r, int g, int b) {
    for (int i = 0; i < 256; i++)
        set_rgb(pal, i, r, g, b);
}

struct MatchCase {
    const char *name;
    std::function<void(RGB *from, RGB *to)> make;
    std::vector<std::pair<int, int>> expect; // source index -> matched index
};

void PrintTo(const MatchCase &c, std::ostream *os) {
    *os << c.name;
}

class PaletteMatch : public ::testing::TestWithParam<MatchCase> {
  protected:
    void SetUp() override {
        start_headless_allegro();
    }
};

TEST_P(PaletteMatch, EveryPixelTakesItsMatch) {
    const MatchCase &c = GetParam();
    PALETTE from, to;
    c.make(from, to);

    // 16 x 17: every index once, and a last row to show the pass covers it all.
    BITMAP *picture = create_bitmap(16, 17);
    ASSERT_NE(picture, nullptr);
    for (int v = 0; v < 256; v++)
        putpixel(picture, v % 16, v / 16, v);
    for (int x = 0; x < 16; x++)
        putpixel(picture, x, 16, x == 15 ? 0 : 255 - x);
    int before[16][17];
    for (int y = 0; y < 17; y++)
        for (int x = 0; x < 16; x++)
            before[x][y] = getpixel(picture, x, y);

    remap_to_palette(picture, from, to);

    int match[256];
    for (int v = 0; v < 256; v++)
        match[v] = getpixel(picture, v % 16, v / 16);
    // Exactly the sources of the target's see-through colour become 0.
    for (int v = 0; v < 256; v++) {
        bool see_through = from[v].r == to[0].r && from[v].g == to[0].g && from[v].b == to[0].b;
        EXPECT_EQ(match[v] == 0, see_through) << "index " << v;
    }
    for (const auto &e : c.expect)
        EXPECT_EQ(match[e.first], e.second) << "source index " << e.first;
    // The same source index matches the same way wherever it stands.
    for (int y = 0; y < 17; y++)
        for (int x = 0; x < 16; x++)
            EXPECT_EQ(getpixel(picture, x, y), match[before[x][y]]) << x << "," << y;
    destroy_bitmap(picture);
}

std::vector<std::pair<int, int>> identity_except(int moved, int to) {
    std::vector<std::pair<int, int>> e;
    for (int v = 0; v < 256; v++)
        e.push_back({v, v == moved ? to : v});
    return e;
}

const MatchCase cases[] = {
    {"SamePaletteIsIdentity",
     [](RGB *from, RGB *to) {
         fill_distinct(from);
         fill_distinct(to);
     },
     identity_except(-1, -1)},
    {"OnlyTheSeeThroughColourBecomesZero",
     [](RGB *from, RGB *to) {
         fill_distinct(from);
         fill_all(to, 63, 63, 63);
         set_rgb(to, 0, 10, 20, 30);   // see-through
         set_rgb(to, 9, 12, 20, 30);   // the nearest visible colour to it
         set_rgb(from, 0, 12, 20, 30); // source entry 0 is a visible colour
         set_rgb(from, 7, 10, 20, 30); // and 7 the see-through one
     },
     {{0, 9}, {7, 0}}},
    {"EverythingFarStillAvoidsZero",
     [](RGB *from, RGB *to) {
         fill_distinct(from);
         set_rgb(from, 40, 0, 0, 1);
         fill_all(to, 63, 63, 63);
         set_rgb(to, 0, 0, 0, 0);
     },
     {{0, 1}, {1, 1}, {40, 1}, {128, 1}, {255, 1}}},
    {"TiesGoToTheLowestIndex",
     [](RGB *from, RGB *to) {
         fill_distinct(from);
         set_rgb(from, 50, 20, 20, 20);
         fill_all(to, 63, 63, 63);
         set_rgb(to, 200, 20, 20, 18); // all three at distance 2
         set_rgb(to, 9, 22, 20, 20);
         set_rgb(to, 4, 20, 22, 20);
     },
     {{50, 4}}},
    {"PureBlackGoesToTheDarkestEntryNotTheNearest",
     [](RGB *from, RGB *to) {
         fill_distinct(from);
         set_rgb(from, 10, 0, 0, 0);
         set_rgb(from, 200, 0, 0, 0);
         set_rgb(from, 11, 0, 0, 1); // nearly black is matched by distance
         fill_all(to, 63, 63, 63);
         set_rgb(to, 1, 40, 40, 40);
         set_rgb(to, 2, 0, 0, 45);   // nearest to black, but not darker than entry 1
         set_rgb(to, 3, 20, 20, 20); // darker than entry 1 in every component
         set_rgb(to, 4, 25, 10, 10); // not darker than entry 3 in red
     },
     {{10, 3}, {200, 3}, {11, 2}}},
    {"DuplicatedColourMovesToItsLowestIndex",
     [](RGB *from, RGB *to) {
         fill_distinct(from);
         from[100] = from[30];
         fill_distinct(to);
         to[100] = to[30];
     },
     identity_except(100, 30)},
};

INSTANTIATE_TEST_SUITE_P(Cases, PaletteMatch, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<MatchCase> &test) {
                             return std::string(test.param.name);
                         });

// The first start's left colour: never the see-through colour 0, even when
// it is black; green weighs most, so a pure blue is darker than a pure green
// of the same strength; the first of equals.
TEST(DarkestPaletteColour, IsTheLeastLightVisibleEntry) {
    RGB pal[256];
    fill_all(pal, 63, 63, 63);
    set_rgb(pal, 0, 0, 0, 0);
    set_rgb(pal, 40, 0, 30, 0);
    set_rgb(pal, 90, 0, 0, 30);
    set_rgb(pal, 200, 0, 0, 30);
    EXPECT_EQ(darkest_palette_colour(pal), 90);
    set_rgb(pal, 7, 1, 1, 1);
    EXPECT_EQ(darkest_palette_colour(pal), 7);
}

} // namespace
