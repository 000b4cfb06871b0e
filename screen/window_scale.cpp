/*
 * Keeps the window's scale, works out which scales suit a desktop, and enlarges pixels for the
 * copy to the window. The desktop functions only calculate; set_window_scale alone changes the
 * scale kept here.
 */
#include "screen/window_scale.h"

#include <string.h>

#include "screen/layout.h"

static int scale = MIN_WINDOW_SCALE;

int window_scale(void) {
    return scale;
}

int is_window_scale(int s) {
    return s >= MIN_WINDOW_SCALE && s <= MAX_WINDOW_SCALE;
}

void set_window_scale(int s) {
    scale = s < MIN_WINDOW_SCALE ? MIN_WINDOW_SCALE : s > MAX_WINDOW_SCALE ? MAX_WINDOW_SCALE : s;
}

int scale_for_desktop(int desktop_w, int desktop_h) {
    // Tried from the largest down, so the first that fits wins. A picture 400 wide on a desktop
    // 1000 wide fails at 3 (12000 > 9000) and passes at 2 (8000).
    for (int s = MAX_WINDOW_SCALE; s > MIN_WINDOW_SCALE; s--) {
        // In whole numbers: w s <= 0.9 W is 10 w s <= 9 W.
        if (10L * WINDOW_W * s <= 9L * desktop_w && 10L * WINDOW_H * s <= 9L * desktop_h)
            return s;
    }
    return MIN_WINDOW_SCALE;
}

int scale_fits_desktop(int s, int desktop_w, int desktop_h) {
    if (desktop_w <= 0 || desktop_h <= 0)
        return 1;
    return (long)WINDOW_W * s <= desktop_w && (long)WINDOW_H * s <= desktop_h;
}

int largest_scale_on_desktop(int desktop_w, int desktop_h) {
    int s = MAX_WINDOW_SCALE;
    // The minimum is never tested, so it comes back even when it does not fit.
    while (s > MIN_WINDOW_SCALE && !scale_fits_desktop(s, desktop_w, desktop_h))
        s--;
    return s;
}

void enlarge_rect(BITMAP *src, BITMAP *dst, int x1, int y1, int x2, int y2, int s) {
    int w = x2 - x1 + 1;
    if (w <= 0 || y2 < y1)
        return;
    // At scale 2, source row 3 fills rows 6 and 7 of dst.
    for (int y = y1; y <= y2; y++) {
        const unsigned char *from = src->line[y] + x1;
        unsigned char *first = dst->line[y * s] + x1 * s;
        // One row widened, then copied to the block's other rows.
        for (int x = 0; x < w; x++)
            memset(first + x * s, from[x], (size_t)s);
        for (int r = 1; r < s; r++)
            memcpy(dst->line[y * s + r] + x1 * s, first, (size_t)(w * s));
    }
}
