#include "screen/pixel_grid.h"

#include "screen/layout.h"

int grid_color(void) {
    return interface_colour(COLOUR_GRID);
}

void draw_pixel_grid(BITMAP *bb, int w, int h) {
    int c = grid_color();
    int right = canvas_block_x(w) - 1, bottom = canvas_block_y(h) - 1;
    // Each line takes the first screen column or row of the cell after it,
    // so the outer edge of the canvas stays as it is.
    for (int i = 1; i < w; i++)
        vline(bb, canvas_block_x(i), CANVAS_Y, bottom, c);
    for (int j = 1; j < h; j++)
        hline(bb, CANVAS_X, canvas_block_y(j), right, c);
}
