#include "screen/present.h"

#include <string.h>

#include "screen/view.h"
#include "screen/window_scale.h"

// A copy of the picture the window shows; none until the first present.
static BITMAP *shown = NULL;
static int invalidated = 1;
static void (*before_copy)(void) = NULL;
// The window's picture at its scale, where a changed rectangle is enlarged
// before it is copied; none at scale 1.
static BITMAP *enlarged = NULL;

void set_present_wait(void (*wait)(void)) {
    before_copy = wait;
}

// Where rows y1 to y2 - 1 of now differ from shown_picture.
static ScreenChange find_change_in_rows(BITMAP *now, BITMAP *shown_picture, int y1, int y2) {
    ScreenChange c = {now->w, now->h, -1, -1};
    int bpp = (bitmap_color_depth(now) + 7) / 8;
    int row_bytes = now->w * bpp;
    for (int y = y1; y < y2; y++) {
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

ScreenChange find_change(BITMAP *now, BITMAP *shown_picture) {
    return find_change_in_rows(now, shown_picture, 0, now->h);
}

// The enlarged picture for the back buffer at scale s, made anew when the
// scale changed; none when there is no memory for it.
static BITMAP *enlarged_picture(BITMAP *bb, int s) {
    if (enlarged && (enlarged->w != bb->w * s || enlarged->h != bb->h * s)) {
        destroy_bitmap(enlarged);
        enlarged = NULL;
    }
    if (!enlarged)
        enlarged = create_bitmap(bb->w * s, bb->h * s);
    return enlarged;
}

// Copies the rectangle of the back buffer to the window, every pixel an
// s x s block there.
static void copy_to_window(BITMAP *bb, BITMAP *target, const ScreenChange &c) {
    int w = c.x2 - c.x1 + 1, h = c.y2 - c.y1 + 1;
    int s = window_scale();
    if (s == 1) {
        blit(bb, target, c.x1, c.y1, c.x1, c.y1, w, h);
        return;
    }
    BITMAP *big = enlarged_picture(bb, s);
    if (!big) {
        // Allegro's own stretching also repeats pixels, only less evenly.
        stretch_blit(bb, target, c.x1, c.y1, w, h, c.x1 * s, c.y1 * s, w * s, h * s);
        return;
    }
    enlarge_rect(bb, big, c.x1, c.y1, c.x2, c.y2, s);
    blit(big, target, c.x1 * s, c.y1 * s, c.x1 * s, c.y1 * s, w * s, h * s);
}

// Changes are looked for in bands of rows, each copied with a rectangle of
// its own, so that a pixel drawn on the canvas and the loupe far below it are
// not enlarged and copied with everything between them.
enum { PRESENT_BAND_ROWS = 16 };

static void copy_and_keep(BITMAP *bb, BITMAP *target, const ScreenChange &c) {
    copy_to_window(bb, target, c);
    if (shown)
        blit(bb, shown, c.x1, c.y1, c.x1, c.y1, c.x2 - c.x1 + 1, c.y2 - c.y1 + 1);
}

int present_back_buffer(BITMAP *target) {
    BITMAP *bb = screen_bitmaps().back_buffer;
    if (!shown) {
        shown = create_bitmap(bb->w, bb->h);
        invalidated = 1;
    }
    if (!shown || invalidated) {
        if (before_copy)
            before_copy();
        copy_and_keep(bb, target, ScreenChange{0, 0, bb->w - 1, bb->h - 1});
        // Without a copy to compare with, every frame is copied whole.
        invalidated = shown == NULL;
        return 1;
    }
    int copied = 0;
    ScreenChange pending = {0, 0, -1, -1};
    for (int y = 0; y < bb->h; y += PRESENT_BAND_ROWS) {
        int end = y + PRESENT_BAND_ROWS < bb->h ? y + PRESENT_BAND_ROWS : bb->h;
        ScreenChange c = find_change_in_rows(bb, shown, y, end);
        if (c.x2 < c.x1)
            continue;
        if (!copied) {
            if (before_copy)
                before_copy();
            // Held over all the bands, so that a window updated from another
            // thread (GDI on Windows) shows them together.
            acquire_bitmap(target);
        }
        copied = 1;
        // A change that goes on from the band above is copied with it.
        if (pending.x1 <= pending.x2 && pending.y2 == y - 1 && c.y1 == y) {
            pending.x1 = c.x1 < pending.x1 ? c.x1 : pending.x1;
            pending.x2 = c.x2 > pending.x2 ? c.x2 : pending.x2;
            pending.y2 = c.y2;
            continue;
        }
        if (pending.x1 <= pending.x2)
            copy_and_keep(bb, target, pending);
        pending = c;
    }
    if (pending.x1 <= pending.x2)
        copy_and_keep(bb, target, pending);
    if (copied)
        release_bitmap(target);
    return copied;
}

int present_to_window(void) {
    return screen ? present_back_buffer(screen) : 0;
}

void invalidate_screen(void) {
    invalidated = 1;
}

int screen_invalidated(void) {
    return invalidated;
}
