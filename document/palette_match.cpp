#include "document/palette_match.h"

#include <stdlib.h>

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

void remap_to_palette(BITMAP *bitmap, const RGB *from_palette, const RGB *to_palette) {
    // The search runs once per source index; the pixel pass is a lookup.
    unsigned char table[256] = {0};
    for (int s = 1; s < 256; s++) {
        int best = 1000;
        int winner = 0;
        for (int d = 1; d < 256; d++) {
            int distance = abs(from_palette[s].r - to_palette[d].r) +
                           abs(from_palette[s].g - to_palette[d].g) +
                           abs(from_palette[s].b - to_palette[d].b);
            if (distance < best) {
                best = distance;
                winner = d;
            }
        }
        table[s] = (unsigned char)winner;
    }
    unsigned char darkest = (unsigned char)darkest_entry(to_palette);
    for (int s = 1; s < 256; s++) {
        const RGB &c = from_palette[s];
        if (c.r == 0 && c.g == 0 && c.b == 0)
            table[s] = darkest;
    }
    for (int y = 0; y < bitmap->h; y++) {
        unsigned char *row = bitmap->line[y];
        for (int x = 0; x < bitmap->w; x++)
            row[x] = table[row[x]];
    }
}
