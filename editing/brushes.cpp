/*
 * Supplies the one-cell brush and stamps a brush's square footprint into a coverage bitmap.
 */
#include "editing/brushes.h"

Brush current_brush(void) {
    return Brush{1};
}

void stamp_brush(BITMAP *coverage, const Brush &brush, int x, int y) {
    // An even size reaches further right and down: size 2 covers x and x + 1.
    int half = (brush.size - 1) / 2;
    for (int dy = 0; dy < brush.size; dy++)
        for (int dx = 0; dx < brush.size; dx++)
            putpixel(coverage, x - half + dx, y - half + dy, 1);
}
