// The generated resource datafile holds every picture the editor asks for,
// with the sizes and contents the screen and the hit tests rely on.
#include <allegro.h>
#include <gtest/gtest.h>

#include "screen/layout.h"
#include "app/start_up.h"
#include "tests/support/headless.h"

namespace {

// Each test works in a scratch folder on its own copy of the datafile, loads pictures out of it by
// object name and checks their sizes, palette or pixels. Allegro is started first, since the
// bitmap loading depends on it. The tests own the bitmaps they load and destroy them. The start-up
// check for missing resources is run both on the complete file and after the file is deleted.
class ResourceFile : public ::testing::Test {
  protected:
    void SetUp() override {
        start_headless_allegro();
        scratch.copy_from_run_dir("zarvo.dat");
    }
    ScratchDir scratch;
};

// Allegro's file functions read "file#object" as one object inside a datafile. The result is null
// on failure; otherwise the caller destroys it. A null pal means that the palette is not wanted.
BITMAP *load_object(const char *object, RGB *pal) {
    std::string name = std::string("zarvo.dat#") + object;
    return load_pcx(name.c_str(), pal);
}

TEST_F(ResourceFile, EveryObjectLoadsWithItsSize) {
    struct Expect {
        const char *object;
        int w, h;
    };
    std::vector<Expect> rows = {{"drawing_palette.pcx", 64, 256},
                                {"drawing_palette_gui.pcx", 70, 391},
                                {"drawing_bg.pcx", 512, 512}};
    for (int t = 0; t < TOOL_BAR_BUTTONS; t++)
        rows.push_back({tool_bar_object(t), 288, 32});
    for (const Expect &e : rows) {
        BITMAP *b = load_object(e.object, nullptr);
        ASSERT_NE(b, nullptr) << e.object;
        EXPECT_EQ(b->w, e.w) << e.object;
        EXPECT_EQ(b->h, e.h) << e.object;
        EXPECT_EQ(bitmap_color_depth(b), 8) << e.object;
        destroy_bitmap(b);
    }
    EXPECT_EQ(find_missing_resource(), nullptr);
}

TEST_F(ResourceFile, PaletteHasBlackAboveZeroAndNoRepeats) {
    PALETTE pal;
    BITMAP *b = load_object("c9a00-00_pcx", pal);
    ASSERT_NE(b, nullptr);
    destroy_bitmap(b);
    int black = -1;
    for (int i = 0; i < 256; i++) {
        if (pal[i].r == 0 && pal[i].g == 0 && pal[i].b == 0)
            black = i;
        // Comparing only with earlier entries visits each pair once. As repeats fail the test, at
        // most one entry can be black.
        for (int j = 0; j < i; j++) {
            bool same = pal[i].r == pal[j].r && pal[i].g == pal[j].g && pal[i].b == pal[j].b;
            EXPECT_FALSE(same) << "entries " << j << " and " << i;
        }
    }
    // Fails both when no entry is black (-1) and when only entry 0 is, the index that stands for
    // see-through.
    EXPECT_GT(black, 0);
}

TEST_F(ResourceFile, PaletteGridCellHoldsItsIndex) {
    BITMAP *b = load_object("drawing_palette.pcx", nullptr);
    ASSERT_NE(b, nullptr);
    // 8 columns by 32 rows cover all 256 indices: column 3 of row 2 is 3 + 8 * 2 = 19, with its
    // corner at (24, 16).
    for (int j = 0; j < 32; j++) {
        for (int i = 0; i < 8; i++) {
            // Corners of the cell; cell 0 carries its see-through cross inside.
            EXPECT_EQ(getpixel(b, 8 * i, 8 * j), i + 8 * j);
            EXPECT_EQ(getpixel(b, 8 * i + 7, 8 * j + 7), i + 8 * j);
        }
    }
    EXPECT_NE(getpixel(b, 3, 3), 0) << "cell 0 shows that it is see-through";
    destroy_bitmap(b);
}

TEST_F(ResourceFile, SeeThroughTileIsACheckerOfFivePixelSquares) {
    BITMAP *b = load_object("drawing_bg.pcx", nullptr);
    ASSERT_NE(b, nullptr);
    int a = getpixel(b, 0, 0), c = getpixel(b, 5, 0);
    EXPECT_NE(a, c);
    EXPECT_NE(a, 0);
    EXPECT_NE(c, 0);
    // Steps of 3 and 7 share no factor with 5, so the samples fall on every position within a
    // square. At (6, 7) the sum is 1 + 1, even, hence colour a.
    for (int y = 0; y < 320; y += 7)
        for (int x = 0; x < 330; x += 3)
            EXPECT_EQ(getpixel(b, x, y), ((x / 5 + y / 5) & 1) ? c : a) << x << "," << y;
    destroy_bitmap(b);
}

TEST_F(ResourceFile, MissingObjectOrFileIsNamed) {
    // The check passes first, so the later failure can only come from the removal.
    EXPECT_EQ(find_missing_resource(), nullptr);
    ASSERT_EQ(remove("zarvo.dat"), 0);
    ASSERT_NE(find_missing_resource(), nullptr);
    EXPECT_STREQ(find_missing_resource(), "zarvo.dat");
}

} // namespace
