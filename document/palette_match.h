// Nearest-colour matching of 8-bit pictures into another palette.
#pragma once

#include <allegro.h>

// Rewrites every pixel of an 8-bit bitmap from indices of from_palette to the
// nearest indices of to_palette. 0 stays 0 and nothing else becomes 0; pure
// black goes to the darkest entry.
void remap_to_palette(BITMAP *bitmap, const RGB *from_palette, const RGB *to_palette);
