// Nearest-colour matching into the game palette, or any 256-entry palette
// of components 0..63 whose entry 0 is the see-through colour.
//
// A colour becomes index 0, see-through, only when it is below half
// opacity or exactly the target's see-through colour (compared at the
// palette's own six bits a component, so a file made for the game keeps its
// see-through pixels at any depth). Pure black goes to the darkest entry.
// Every other colour goes to the nearest entry 1..255 by the sum of the
// component differences, the lowest index among equals.
#pragma once

#include <allegro.h>
#include <stdint.h>

// The target's components, laid out for a fast search.
struct PaletteColours {
    int16_t r[256], g[256], b[256];
    int darkest;
};

// The matches into one target palette, each colour searched for once.
struct PaletteMatch {
    PaletteColours colours;
    // By colour on 0..63 (red, green, blue, six bits each): the index, or
    // UNKNOWN_MATCH until it is first asked for.
    uint16_t found[64 * 64 * 64];
};
enum : uint16_t { UNKNOWN_MATCH = 0xFFFF };

// A match into target. None when memory ran out.
PaletteMatch *new_palette_match(const RGB *target);
void free_palette_match(PaletteMatch *match);

// The index for a colour on 0..63 (components above 63 count as 63).
int match_palette_colour(PaletteMatch *match, int r, int g, int b);

// The index for a colour on 0..255 with its opacity (255 opaque).
inline int match_colour(PaletteMatch *match, int r, int g, int b, int a) {
    if (a < 128)
        return 0;
    uint16_t known = match->found[(r >> 2) << 12 | (g >> 2) << 6 | (b >> 2)];
    return known != UNKNOWN_MATCH ? known : match_palette_colour(match, r >> 2, g >> 2, b >> 2);
}

// Rewrites every pixel of an 8-bit bitmap from indices of from_palette to
// the indices of to_palette that match their colours.
void remap_to_palette(BITMAP *bitmap, const RGB *from_palette, const RGB *to_palette);

// The darkest visible colour of the palette (colour 0 is see-through): the
// least light as the eye weighs red, green and blue; the first of equals.
int darkest_palette_colour(const RGB *palette);
