// Lines between the canvas cells, shown or hidden by the user.
#pragma once

#include <allegro.h>

// Mid grey: it shows on the see-through pattern's light greys and on dark pixels.
int grid_color(void);

// Draws the lines between the cells of a w x h frame shown on the canvas of bb.
void draw_pixel_grid(BITMAP *bb, int w, int h);
