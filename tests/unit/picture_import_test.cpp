// Bringing pictures into a face: where each fit puts a picture, how the
// colours are matched by the design's distance and the perceptual one, how
// ordered and error-diffusion dithering spread them, and that pixels below
// half opacity become see-through without spreading error. The expected
// indices are worked out by hand on small palettes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

#include <string>
#include <vector>

#include "document/picture_import.h"
#include "tests/support/headless.h"

namespace {

struct Six {
    int r, g, b;
};

// A palette of the given entries (components 0..63); the rest repeat the
// last one, which the lowest-index rule never picks over it.
std::vector<RGB> palette_of(const std::vector<Six> &entries) {
    std::vector<RGB> p(256);
    for (int i = 0; i < 256; i++) {
        const Six &c = entries[(size_t)i < entries.size() ? (size_t)i : entries.size() - 1];
        p[i] = RGB{(unsigned char)c.r, (unsigned char)c.g, (unsigned char)c.b, 0};
    }
    return p;
}

// Entry 0 the see-through magenta, 1 black, 2 white.
const Six SEE = {63, 0, 63}, BLACK = {0, 0, 0}, WHITE = {63, 63, 63};
enum { B = 1, W = 2 };

struct Face {
    std::vector<PictureColour> colours =
        std::vector<PictureColour>(FRAME_W * FRAME_H, PictureColour{0, 0, 0, 0});
    void fill(PictureColour c) {
        for (PictureColour &p : colours)
            p = c;
    }
    PictureColour &at(int x, int y) {
        return colours[(size_t)(y * FRAME_W + x)];
    }
};

class Matching : public ::testing::Test {
  protected:
    void SetUp() override {
        start_headless_allegro();
        out = create_bitmap_ex(8, FRAME_W, FRAME_H);
        ASSERT_NE(out, nullptr);
        clear_to_color(out, 255);
    }
    void TearDown() override {
        destroy_bitmap(out);
    }
    void match(const Face &face, ImportChoice choice, const std::vector<RGB> &palette) {
        match_face(face.colours.data(), choice, palette.data(), out);
    }
    int at(int x, int y) const {
        return out->line[y][x];
    }
    BITMAP *out = nullptr;
};

TEST(FitPlacement, EachFitPutsThePictureWhereTheFaceExpectsIt) {
    struct Case {
        int w, h, fit;
        PixelRect from, to;
    };
    const Case cases[] = {
        // The face's own proportions: every fit takes all of it onto all of the face.
        {128, 116, FIT_STRETCH, {0, 0, 128, 116}, {0, 0, 64, 58}},
        {128, 116, FIT_KEEP, {0, 0, 128, 116}, {0, 0, 64, 58}},
        {128, 116, FIT_CROP, {0, 0, 128, 116}, {0, 0, 64, 58}},
        // Twice as wide: kept as 64 x 29, rows 14 to 42; cropped to its middle 32 columns.
        {64, 29, FIT_STRETCH, {0, 0, 64, 29}, {0, 0, 64, 58}},
        {64, 29, FIT_KEEP, {0, 0, 64, 29}, {0, 14, 64, 29}},
        {64, 29, FIT_CROP, {16, 0, 32, 29}, {0, 0, 64, 58}},
        // Twice as tall: kept as 16 x 58 at column 24; cropped to its middle 29 rows.
        {32, 116, FIT_KEEP, {0, 0, 32, 116}, {24, 0, 16, 58}},
        {32, 116, FIT_CROP, {0, 43, 32, 29}, {0, 0, 64, 58}},
        // One pixel: kept square, 58 x 58; cropped to itself.
        {1, 1, FIT_KEEP, {0, 0, 1, 1}, {3, 0, 58, 58}},
        {1, 1, FIT_CROP, {0, 0, 1, 1}, {0, 0, 64, 58}},
        // A line one pixel high keeps at least one row.
        {4096, 1, FIT_KEEP, {0, 0, 4096, 1}, {0, 28, 64, 1}},
        {4096, 1, FIT_CROP, {2047, 0, 1, 1}, {0, 0, 64, 58}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " " + FIT_WORDS[c.fit]);
        FitPlacement p = fit_placement(c.w, c.h, FRAME_W, FRAME_H, c.fit);
        EXPECT_EQ(std::vector<int>({p.from.x, p.from.y, p.from.w, p.from.h}),
                  std::vector<int>({c.from.x, c.from.y, c.from.w, c.from.h}));
        EXPECT_EQ(std::vector<int>({p.to.x, p.to.y, p.to.w, p.to.h}),
                  std::vector<int>({c.to.x, c.to.y, c.to.w, c.to.h}));
    }
}

TEST(FitPlacement, SamplingKeepsAMirroredPictureMirroredAndCopiesAnEqualSize) {
    for (int n : {2, 3, 5, 7, 100, 128, 4096}) {
        SCOPED_TRACE(n);
        for (int i = 0; i < FRAME_W; i++)
            EXPECT_EQ(fit_sample(0, n, FRAME_W, FRAME_W - 1 - i),
                      n - 1 - fit_sample(0, n, FRAME_W, i));
    }
    for (int i = 0; i < FRAME_W; i++)
        EXPECT_EQ(fit_sample(10, FRAME_W, FRAME_W, i), 10 + i);
}

// A picture handed row by row, as a decoder hands it, lands in every fit at once.
TEST(FaceSampling, RowsInAnyOrderFillEachFit) {
    // 2 x 1: red on the left, blue on the right.
    const PictureColour row[2] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    std::unique_ptr<FaceSamples> s(new FaceSamples);
    ColourRows rows = face_sample_rows(s.get());
    rows.begin(rows.to, 2, 1);
    rows.row(rows.to, 0, row);
    auto red = [&](int fit, int x, int y) { return s->face[fit][y * FRAME_W + x].r == 255; };
    auto shown = [&](int fit, int x, int y) { return s->face[fit][y * FRAME_W + x].a == 255; };
    // Stretch: columns 0-31 red, 32-63 blue, on every row.
    for (int y : {0, 57}) {
        EXPECT_TRUE(red(FIT_STRETCH, 31, y));
        EXPECT_FALSE(red(FIT_STRETCH, 32, y));
        EXPECT_TRUE(shown(FIT_STRETCH, 63, y));
    }
    // Keep: 64 x 32 at row 13, see-through above and below.
    EXPECT_FALSE(shown(FIT_KEEP, 0, 12));
    EXPECT_TRUE(shown(FIT_KEEP, 0, 13));
    EXPECT_TRUE(shown(FIT_KEEP, 63, 44));
    EXPECT_FALSE(shown(FIT_KEEP, 0, 45));
    // Crop: the middle of a 2-pixel row is its first pixel, on all the face.
    EXPECT_TRUE(red(FIT_CROP, 63, 57));
    EXPECT_TRUE(shown(FIT_CROP, 63, 57));

    // Rows coming bottom-up, as BMP and TGA hand them, give the same picture.
    const PictureColour top[1] = {{255, 0, 0, 255}}, bottom[1] = {{0, 255, 0, 255}};
    rows.begin(rows.to, 1, 2);
    rows.row(rows.to, 1, bottom);
    rows.row(rows.to, 0, top);
    EXPECT_EQ(s->face[FIT_STRETCH][28 * FRAME_W].r, 255);
    EXPECT_EQ(s->face[FIT_STRETCH][29 * FRAME_W].g, 255);
}

// Grey 130 lies 6 steps of green from entry 3 and 4 + 3 steps of red and
// blue from entry 4: the design's sum of differences picks 3, but the
// perceptual distance weighs green more than red and blue and picks 4.
TEST_F(Matching, DesignAndPerceptualDistancesPickTheirOwnNearest) {
    std::vector<RGB> palette =
        palette_of({SEE, BLACK, WHITE, {32, 38, 32}, {36, 32, 35}, {63, 0, 0}});
    struct Case {
        PictureColour colour;
        int design, perceptual;
    };
    const Case cases[] = {
        {{130, 130, 130, 255}, 3, 4},
        // Exactly an entry's colour: that entry, by either distance.
        {{255, 0, 0, 255}, 5, 5},
        {{255, 255, 255, 255}, 2, 2},
        // The see-through colour at six bits, or alpha below half: index 0.
        {{253, 2, 254, 255}, 0, 0},
        {{255, 0, 0, 127}, 0, 0},
        // Half opacity is shown.
        {{255, 0, 0, 128}, 5, 5},
        // Near the see-through colour but not it: never index 0. White and red
        // are 65 apart by the sum, and the lower index wins; to the eye the
        // pinkish grey is nearer than either.
        {{247, 0, 255, 255}, 2, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.colour.r << "," << (int)c.colour.g << ","
                                        << (int)c.colour.b << "," << (int)c.colour.a);
        Face face;
        face.fill(c.colour);
        for (int dither = 0; dither < DITHER_COUNT; dither++) {
            SCOPED_TRACE(DITHER_WORDS[dither]);
            // Where both distances agree, these colours keep their pick under
            // every dithering.
            if (dither != DITHER_NONE && c.design != c.perceptual)
                continue;
            match(face, ImportChoice{FIT_STRETCH, dither, MATCH_DESIGN}, palette);
            EXPECT_EQ(at(0, 0), c.design);
            EXPECT_EQ(at(63, 57), c.design);
            match(face, ImportChoice{FIT_STRETCH, dither, MATCH_PERCEPTUAL}, palette);
            EXPECT_EQ(at(0, 0), c.perceptual);
        }
    }
}

// Black and white only: grey 128 is white when matched alone, a
// checkerboard under the 4 x 4 ordered matrix (offsets below 0 fall to
// black), and alternates along the first row under error diffusion.
TEST_F(Matching, DitheringSpreadsAGreyBetweenBlackAndWhite) {
    std::vector<RGB> palette = palette_of({SEE, BLACK, WHITE});
    Face face;
    face.fill(PictureColour{128, 128, 128, 255});

    match(face, ImportChoice{FIT_STRETCH, DITHER_NONE, MATCH_DESIGN}, palette);
    EXPECT_EQ(at(0, 0), W);
    EXPECT_EQ(at(17, 33), W);

    match(face, ImportChoice{FIT_STRETCH, DITHER_ORDERED, MATCH_DESIGN}, palette);
    for (int y = 0; y < FRAME_H; y++)
        for (int x = 0; x < FRAME_W; x++)
            ASSERT_EQ(at(x, y), (x + y) % 2 ? W : B) << x << "," << y;

    for (int m = 0; m < MATCH_COUNT; m++) {
        SCOPED_TRACE(MATCH_WORDS[m]);
        match(face, ImportChoice{FIT_STRETCH, DITHER_DIFFUSION, m}, palette);
        // 128 -> white, error -127; 128 - 56 = 72 -> black, +72; 128 + 32 = 160 -> white...
        for (int x = 0; x < 8; x++)
            EXPECT_EQ(at(x, 0), x % 2 ? B : W) << x;
        // The mean stays grey: about as many black pixels as white.
        int black = 0;
        for (int y = 0; y < FRAME_H; y++)
            for (int x = 0; x < FRAME_W; x++)
                black += at(x, y) == B;
        EXPECT_NEAR(black, FRAME_W * FRAME_H / 2, FRAME_W * FRAME_H / 50);
    }
}

// Grey 100 would be black and push +100 on: 7/16 of it (44) turns the grey
// 110 beside it (black alone) white. Below half opacity it is see-through
// and spreads nothing.
TEST_F(Matching, SeeThroughPixelsSpreadNoError) {
    std::vector<RGB> palette = palette_of({SEE, BLACK, WHITE});
    struct Case {
        int first_alpha;
        int first, second;
    };
    const Case cases[] = {{255, B, W}, {128, B, W}, {127, 0, B}, {0, 0, B}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first_alpha);
        Face face;
        face.at(0, 0) = PictureColour{100, 100, 100, (uint8_t)c.first_alpha};
        face.at(1, 0) = PictureColour{110, 110, 110, 255};
        match(face, ImportChoice{FIT_STRETCH, DITHER_DIFFUSION, MATCH_DESIGN}, palette);
        EXPECT_EQ(at(0, 0), c.first);
        EXPECT_EQ(at(1, 0), c.second);
        // Everything else was see-through.
        EXPECT_EQ(at(2, 0), 0);
        EXPECT_EQ(at(0, 1), 0);
    }
}

// Pictures with alpha made by ImageMagick, read through the files' own
// codecs: the pixel below half opacity is see-through, the one above is
// matched, in every format that carries alpha.
TEST(FaceSampling, PicturesWithAlphaComeInSeeThroughBelowHalfOpacity) {
    start_headless_allegro();
    ScratchDir dir;
    std::vector<RGB> palette = palette_of({SEE, BLACK, WHITE, {63, 0, 0}});
    const char *const files[] = {"PNG32:alpha.png", "BMP:alpha.bmp", "TGA:alpha.tga"};
    for (const char *file : files) {
        SCOPED_TRACE(file);
        std::string cmd = std::string("/usr/bin/convert -size 2x1 xc:none -alpha on -fill "
                                      "'rgba(255,0,0,0.45)' -draw 'point 0,0' -fill "
                                      "'rgba(255,0,0,0.55)' -draw 'point 1,0' ") +
                          (strncmp(file, "BMP", 3) == 0 ? "-define bmp:format=bmp4 " : "") + file;
        ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
        std::unique_ptr<FaceSamples> s(new FaceSamples);
        char reason[160] = "";
        ASSERT_TRUE(read_face_samples(strchr(file, ':') + 1, s.get(), reason, sizeof(reason)))
            << reason;
        BITMAP *face = create_bitmap_ex(8, FRAME_W, FRAME_H);
        match_face(s->face[FIT_STRETCH], ImportChoice{FIT_STRETCH, DITHER_DIFFUSION, MATCH_DESIGN},
                   palette.data(), face);
        EXPECT_EQ(face->line[0][0], 0);
        EXPECT_EQ(face->line[57][31], 0);
        EXPECT_EQ(face->line[0][32], 3);
        EXPECT_EQ(face->line[57][63], 3);
        destroy_bitmap(face);
    }
}

} // namespace
