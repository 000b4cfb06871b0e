#include "screen/pixel_grid.h"

#include "state/session.h"
#include "screen/layout.h"

int grid_color(void) {
    return makecol(128, 128, 128);
}

void draw_pixel_grid(BITMAP *bb, int w, int h) {
    int c = grid_color();
    int right = CANVAS_X + CANVAS_ZOOM * w - 1, bottom = CANVAS_Y + CANVAS_ZOOM * h - 1;
    // Each line takes the first screen column or row of the cell after it,
    // so the outer edge of the canvas stays as it is.
    for (int i = 1; i < w; i++)
        vline(bb, CANVAS_X + CANVAS_ZOOM * i, CANVAS_Y, bottom, c);
    for (int j = 1; j < h; j++)
        hline(bb, CANVAS_X, CANVAS_Y + CANVAS_ZOOM * j, right, c);
}
