/*
 * Colours a two-pixel column row by row, its dashes counted from the top of the canvas.
 */
#include "screen/mirror_axis.h"

#include "screen/layout.h"

enum { AXIS_DASH = 3 };

void draw_mirror_axis(BITMAP *bb, int w, int h) {
    int colors[2] = {interface_colour(COLOUR_DARK_MARK), interface_colour(COLOUR_LIGHT_MARK)};
    int x = canvas_block_x(w / 2);
    for (int y = CANVAS_Y; y < canvas_block_y(h); y++) {
        // Rows 0 to 2 are dark, 3 to 5 light, then dark again.
        int c = colors[((y - CANVAS_Y) / AXIS_DASH) & 1];
        putpixel(bb, x - 1, y, c);
        putpixel(bb, x, y, c);
    }
}
