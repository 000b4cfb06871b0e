#include "document/picture_import.h"

#include <limits.h>
#include <string.h>

#include "document/palette_match.h"
#include "document/picture_codecs/picture_read.h"

const char *const FIT_WORDS[FIT_COUNT] = {"stretch", "keep", "crop"};
const char *const DITHER_WORDS[DITHER_COUNT] = {"none", "ordered", "diffusion"};
const char *const MATCH_WORDS[MATCH_COUNT] = {"design", "perceptual"};

int import_word_index(const char *const *words, int count, const char *word) {
    for (int i = 0; i < count; i++)
        if (strcmp(words[i], word) == 0)
            return i;
    return -1;
}

// a * b / c rounded to the nearest, at least 1.
static int scaled(int a, int b, int c) {
    long long v = ((long long)a * b * 2 + c) / (2LL * c);
    return v < 1 ? 1 : (int)v;
}

FitPlacement fit_placement(int picture_w, int picture_h, int face_w, int face_h, int fit) {
    FitPlacement p = {{0, 0, picture_w, picture_h}, {0, 0, face_w, face_h}};
    // Comparing the two proportions without dividing: wider than the face?
    long long wide = (long long)picture_w * face_h, tall = (long long)picture_h * face_w;
    if (fit == FIT_KEEP) {
        if (wide >= tall)
            p.to.h = scaled(face_w, picture_h, picture_w);
        else
            p.to.w = scaled(face_h, picture_w, picture_h);
        if (p.to.w > face_w)
            p.to.w = face_w;
        if (p.to.h > face_h)
            p.to.h = face_h;
        p.to.x = (face_w - p.to.w) / 2;
        p.to.y = (face_h - p.to.h) / 2;
    } else if (fit == FIT_CROP) {
        if (wide >= tall)
            p.from.w = scaled(picture_h, face_w, face_h);
        else
            p.from.h = scaled(picture_w, face_h, face_w);
        if (p.from.w > picture_w)
            p.from.w = picture_w;
        if (p.from.h > picture_h)
            p.from.h = picture_h;
        p.from.x = (picture_w - p.from.w) / 2;
        p.from.y = (picture_h - p.from.h) / 2;
    }
    return p;
}

static void begin_samples(void *to, int32_t w, int32_t h) {
    FaceSamples *s = (FaceSamples *)to;
    s->picture_w = w;
    s->picture_h = h;
    for (int f = 0; f < FIT_COUNT; f++) {
        s->placement[f] = fit_placement(w, h, FRAME_W, FRAME_H, f);
        for (PictureColour &c : s->face[f])
            c = PictureColour{0, 0, 0, 0};
    }
}

// Every face row that samples picture row y takes its pixels from colours.
static void sample_row(void *to, int32_t y, const PictureColour *colours) {
    FaceSamples *s = (FaceSamples *)to;
    for (int f = 0; f < FIT_COUNT; f++) {
        const FitPlacement &p = s->placement[f];
        for (int fy = 0; fy < p.to.h; fy++) {
            if (fit_sample(p.from.y, p.from.h, p.to.h, fy) != y)
                continue;
            PictureColour *out = &s->face[f][(p.to.y + fy) * FRAME_W + p.to.x];
            for (int fx = 0; fx < p.to.w; fx++)
                out[fx] = colours[fit_sample(p.from.x, p.from.w, p.to.w, fx)];
        }
    }
}

ColourRows face_sample_rows(FaceSamples *samples) {
    return ColourRows{begin_samples, sample_row, samples};
}

int read_face_samples(const char *path, FaceSamples *samples, char *reason, size_t reason_size) {
    ColourRows rows = face_sample_rows(samples);
    return read_picture_colours(path, &rows, reason, reason_size);
}

namespace {

// A 6-bit palette component widened to 8 bits, as the window shows it.
int widen(int v) {
    return (v << 2) | (v >> 4);
}

int clamp_byte(int v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

struct Rgb {
    int r, g, b;
};

struct Matcher {
    const RGB *palette;
    int match;
    int darkest;
    Rgb wide[256]; // the palette on 0..255
};

Matcher make_matcher(const RGB *palette, int match) {
    Matcher m;
    m.palette = palette;
    m.match = match;
    m.darkest = palette_darkest_entry(palette);
    for (int d = 0; d < 256; d++)
        m.wide[d] = Rgb{widen(palette[d].r), widen(palette[d].g), widen(palette[d].b)};
    return m;
}

int absolute(int v) {
    return v < 0 ? -v : v;
}

// The design's distance: the sum of the component differences at the
// palette's six bits. Pure black is the palette's darkest entry.
int nearest_by_design(const Matcher &m, Rgb c) {
    int r = c.r >> 2, g = c.g >> 2, b = c.b >> 2;
    if (r == 0 && g == 0 && b == 0)
        return m.darkest;
    int best = INT_MAX, pick = 1;
    for (int d = 1; d < 256; d++) {
        int dist = absolute(r - m.palette[d].r) + absolute(g - m.palette[d].g) +
                   absolute(b - m.palette[d].b);
        if (dist < best) {
            best = dist;
            pick = d;
        }
    }
    return pick;
}

// "Redmean": Thiadmer Riemersma, "Colour metric", CompuPhase
// (compuphase.com/cmetric.htm), a weighted Euclidean distance whose red and
// blue weights follow the mean red of the two colours, in the integer form
// given there: (512 + mean) dR^2 / 256 + 4 dG^2 + (767 - mean) dB^2 / 256,
// compared squared.
int nearest_by_perception(const Matcher &m, Rgb c) {
    long best = LONG_MAX;
    int pick = 1;
    for (int d = 1; d < 256; d++) {
        const Rgb &p = m.wide[d];
        long mean = (c.r + p.r) / 2;
        long dr = c.r - p.r, dg = c.g - p.g, db = c.b - p.b;
        long dist = (((512 + mean) * dr * dr) >> 8) + 4 * dg * dg + (((767 - mean) * db * db) >> 8);
        if (dist < best) {
            best = dist;
            pick = d;
        }
    }
    return pick;
}

int nearest(const Matcher &m, Rgb c) {
    return m.match == MATCH_PERCEPTUAL ? nearest_by_perception(m, c) : nearest_by_design(m, c);
}

// Below half opacity, or the see-through colour itself at six bits.
int see_through(const RGB *palette, const PictureColour &c) {
    return c.a < 128 ||
           (c.r >> 2 == palette[0].r && c.g >> 2 == palette[0].g && c.b >> 2 == palette[0].b);
}

// The 4 x 4 Bayer threshold matrix.
const int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
// How far ordered dithering moves a component, on 0..255: the offsets run
// from -15 to +15 in steps of 2, about the gap between neighbouring shades
// of the game palette's ramps.
int ordered_offset(int x, int y) {
    return 2 * BAYER[y & 3][x & 3] + 1 - 16;
}

// An error in sixteenths, rounded to whole steps, halves away from zero.
int sixteenths(int e) {
    return e >= 0 ? (e + 8) / 16 : -((-e + 8) / 16);
}

} // namespace

void match_face(const PictureColour *colours, ImportChoice choice, const RGB *palette,
                BITMAP *face) {
    Matcher m = make_matcher(palette, choice.match);
    // Floyd and Steinberg's weights, 7/16 ahead and 3/16, 5/16, 1/16 on the
    // next row, kept in sixteenths for this row and the next.
    int error[2][FRAME_W + 2][3];
    memset(error, 0, sizeof(error));
    for (int y = 0; y < FRAME_H; y++) {
        int(*here)[3] = error[y & 1];
        int(*below)[3] = error[(y + 1) & 1];
        memset(below, 0, sizeof(error[0]));
        for (int x = 0; x < FRAME_W; x++) {
            const PictureColour &c = colours[y * FRAME_W + x];
            if (see_through(palette, c)) {
                face->line[y][x] = 0;
                continue;
            }
            Rgb want = {c.r, c.g, c.b};
            if (choice.dither == DITHER_ORDERED) {
                int o = ordered_offset(x, y);
                want = Rgb{clamp_byte(c.r + o), clamp_byte(c.g + o), clamp_byte(c.b + o)};
            } else if (choice.dither == DITHER_DIFFUSION) {
                int *e = here[x + 1];
                want = Rgb{clamp_byte(c.r + sixteenths(e[0])), clamp_byte(c.g + sixteenths(e[1])),
                           clamp_byte(c.b + sixteenths(e[2]))};
            }
            int index = nearest(m, want);
            face->line[y][x] = (unsigned char)index;
            if (choice.dither != DITHER_DIFFUSION)
                continue;
            const Rgb &got = m.wide[index];
            int diff[3] = {want.r - got.r, want.g - got.g, want.b - got.b};
            for (int k = 0; k < 3; k++) {
                here[x + 2][k] += 7 * diff[k];
                below[x][k] += 3 * diff[k];
                below[x + 1][k] += 5 * diff[k];
                below[x + 2][k] += diff[k];
            }
        }
    }
}
