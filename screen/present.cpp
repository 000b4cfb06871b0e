#include "screen/present.h"

#include <string.h>

#include "state/session.h"

// A copy of the picture the window shows; none until the first present.
static BITMAP *shown = NULL;
static int invalidated = 1;
static void (*before_copy)(void) = NULL;

void set_present_wait(void (*wait)(void)) {
    before_copy = wait;
}

ScreenChange find_change(BITMAP *now, BITMAP *shown_picture) {
    ScreenChange c = {now->w, now->h, -1, -1};
    int bpp = (bitmap_color_depth(now) + 7) / 8;
    int row_bytes = now->w * bpp;
    for (int y = 0; y < now->h; y++) {
        const unsigned char *a = now->line[y], *b = shown_picture->line[y];
        if (memcmp(a, b, row_bytes) == 0)
            continue;
        int left = 0, right = row_bytes - 1;
        while (a[left] == b[left])
            left++;
        while (a[right] == b[right])
            right--;
        if (y < c.y1)
            c.y1 = y;
        c.y2 = y;
        if (left / bpp < c.x1)
            c.x1 = left / bpp;
        if (right / bpp > c.x2)
            c.x2 = right / bpp;
    }
    if (c.y2 < 0)
        c.x1 = 0, c.y1 = 0;
    return c;
}

int present_back_buffer(BITMAP *target) {
    BITMAP *bb = session.back_buffer;
    if (!shown) {
        shown = create_bitmap(bb->w, bb->h);
        invalidated = 1;
    }
    ScreenChange c = {0, 0, bb->w - 1, bb->h - 1};
    if (shown && !invalidated) {
        c = find_change(bb, shown);
        if (c.x2 < c.x1)
            return 0;
    }
    int w = c.x2 - c.x1 + 1, h = c.y2 - c.y1 + 1;
    if (before_copy)
        before_copy();
    blit(bb, target, c.x1, c.y1, c.x1, c.y1, w, h);
    if (shown)
        blit(bb, shown, c.x1, c.y1, c.x1, c.y1, w, h);
    // Without a copy to compare with, every frame is copied whole.
    invalidated = shown == NULL;
    return 1;
}

void invalidate_screen(void) {
    invalidated = 1;
}

int screen_invalidated(void) {
    return invalidated;
}
