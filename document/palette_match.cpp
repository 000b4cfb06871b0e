#include "document/palette_match.h"

#include <stdlib.h>
#include <string.h>

// The last of the chain of entries, from 1 up, each darker in every
// component than the one before: the target's own black.
static int darkest_entry(const RGB *palette) {
    int pick = 0;
    int r = 255, g = 255, b = 255;
    for (int d = 1; d < 256; d++) {
        if (palette[d].r < r && palette[d].g < g && palette[d].b < b) {
            pick = d;
            r = palette[d].r;
            g = palette[d].g;
            b = palette[d].b;
        }
    }
    return pick;
}

static void take_colours(PaletteColours *match, const RGB *target) {
    for (int d = 0; d < 256; d++) {
        match->r[d] = target[d].r;
        match->g[d] = target[d].g;
        match->b[d] = target[d].b;
    }
    match->darkest = darkest_entry(target);
}

// The match of one colour on 0..63, searched for.
static int search(const PaletteColours *match, int r, int g, int b) {
    if (r == match->r[0] && g == match->g[0] && b == match->b[0])
        return 0;
    if (r == 0 && g == 0 && b == 0)
        return match->darkest;
    // Every distance first, then the first of the nearest: both loops are
    // simple enough for the compiler to do many entries at once.
    int16_t distance[256];
    for (int d = 0; d < 256; d++)
        distance[d] = (int16_t)(abs(r - match->r[d]) + abs(g - match->g[d]) + abs(b - match->b[d]));
    int16_t best = INT16_MAX;
    for (int d = 1; d < 256; d++)
        best = distance[d] < best ? distance[d] : best;
    int d = 1;
    while (distance[d] != best)
        d++;
    return d;
}

PaletteMatch *new_palette_match(const RGB *target) {
    PaletteMatch *match = (PaletteMatch *)malloc(sizeof(PaletteMatch));
    if (!match)
        return NULL;
    take_colours(&match->colours, target);
    memset(match->found, 0xFF, sizeof(match->found));
    return match;
}

void free_palette_match(PaletteMatch *match) {
    free(match);
}

static int six_bits(int v) {
    return v < 0 ? 0 : v > 63 ? 63 : v;
}

int match_palette_colour(PaletteMatch *match, int r, int g, int b) {
    r = six_bits(r);
    g = six_bits(g);
    b = six_bits(b);
    uint16_t &slot = match->found[r << 12 | g << 6 | b];
    if (slot == UNKNOWN_MATCH)
        slot = (uint16_t)search(&match->colours, r, g, b);
    return slot;
}

void remap_to_palette(BITMAP *bitmap, const RGB *from_palette, const RGB *to_palette) {
    // The search runs once per source index; the pixel pass is a lookup.
    PaletteColours to;
    take_colours(&to, to_palette);
    unsigned char table[256];
    for (int s = 0; s < 256; s++)
        table[s] = (unsigned char)search(&to, six_bits(from_palette[s].r),
                                         six_bits(from_palette[s].g), six_bits(from_palette[s].b));
    for (int y = 0; y < bitmap->h; y++) {
        unsigned char *row = bitmap->line[y];
        for (int x = 0; x < bitmap->w; x++)
            row[x] = table[row[x]];
    }
}

int darkest_palette_colour(const RGB *palette) {
    int darkest = 1;
    long least = -1;
    for (int i = 1; i < PAL_SIZE; i++) {
        long light = 299L * palette[i].r + 587L * palette[i].g + 114L * palette[i].b;
        if (least < 0 || light < least) {
            least = light;
            darkest = i;
        }
    }
    return darkest;
}
