#include "screen/mirror_axis.h"

#include "screen/layout.h"

enum { AXIS_DASH = 3 };

void draw_mirror_axis(BITMAP *bb, int w, int h) {
    int colors[2] = {makecol(0, 0, 0), makecol(255, 255, 255)};
    int x = CANVAS_X + CANVAS_ZOOM * (w / 2);
    for (int y = CANVAS_Y; y < CANVAS_Y + CANVAS_ZOOM * h; y++) {
        int c = colors[((y - CANVAS_Y) / AXIS_DASH) & 1];
        putpixel(bb, x - 1, y, c);
        putpixel(bb, x, y, c);
    }
}
