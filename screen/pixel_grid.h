// Lines between the canvas cells, shown or hidden by the user.
#pragma once

#include <allegro.h>

// The grid's colour, the layout's COLOUR_GRID.
int grid_color(void);

// Draws the lines between the cells of a w x h frame shown on the canvas of bb.
void draw_pixel_grid(BITMAP *bb, int w, int h);
