// Marks on the palette grid for the colours of the two mouse buttons.
#pragma once

#include <allegro.h>

// Top-left window pixel of the grid cell of a palette index, for a grid
// picture of the given width; its cells are 8 x 8, 8 to a row.
void palette_cell_origin(int index, int grid_w, int *x, int *y);

// The left colour is marked by a corner at its cell's top left, white edged
// with black; the right colour by a corner at its bottom right, black edged
// with white. Each shows on any colour, and both show when the buttons hold
// the same colour.
void draw_palette_markers(BITMAP *bb, int left_colour, int right_colour);
