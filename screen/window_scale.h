// The window shows the editor's picture enlarged a whole number of times:
// every editor pixel is an s x s block of window pixels, never smoothed.
// Everything inside the editor works in editor pixels; only the copy to the
// window and the pointer's position know the scale.
#pragma once

#include <allegro.h>

enum { MIN_WINDOW_SCALE = 1, MAX_WINDOW_SCALE = 4 };

// The scale the window is shown at; 1 until one is set.
int window_scale(void);
// Sets the scale the copy to the window and the pointer use; a value out of
// range is brought into it. Changes no window (see screen/editor_window.h).
void set_window_scale(int s);

// 1 when s is a scale the window can be shown at.
int is_window_scale(int s);

// The largest scale whose window fits in nine tenths of the desktop's width
// and height; 1 when none does or the size is unknown (0 or less). The size
// the window opens at the first time.
int scale_for_desktop(int desktop_w, int desktop_h);

// 1 when the window at scale s fits whole on the desktop (the whole desktop,
// its width and its height), or when the desktop's size is unknown (0 or
// less): the sizes the user may choose.
int scale_fits_desktop(int s, int desktop_w, int desktop_h);
// The largest scale that fits whole on the desktop; 1 when none does, 4 when
// the size is unknown.
int largest_scale_on_desktop(int desktop_w, int desktop_h);

// The editor pixel under the pointer: the window pixel divided by the
// window's scale, so a click anywhere on an s x s block is on its pixel.
inline int pointer_x(void) {
    return mouse_x / window_scale();
}
inline int pointer_y(void) {
    return mouse_y / window_scale();
}

// Copies the rectangle (x1, y1)-(x2, y2) of src, inclusive corners, to dst
// with each pixel made an s x s block, its top-left corner at (s x, s y).
// Both bitmaps are 8-bit memory bitmaps; dst is at least s times src's size
// where the rectangle lies.
void enlarge_rect(BITMAP *src, BITMAP *dst, int x1, int y1, int x2, int y2, int s);
