// Copies the composed back buffer to the window, only where it changed.
#pragma once

#include <allegro.h>

struct ScreenChange {
    int x1, y1, x2, y2; // inclusive corners; x2 < x1 when nothing changed
};

// Where `now` differs from `shown` (two bitmaps of one size and depth).
ScreenChange find_change(BITMAP *now, BITMAP *shown);

// What a present waits for before it copies: in the program the frame pacer's
// retrace wait, set at start-up; nothing until one is set.
void set_present_wait(void (*wait)(void));

// Copies the part of the back buffer that differs from the picture the window
// shows to `target` (the screen in the program), after the wait set above,
// enlarged to the window's scale (screen/window_scale.h): target is in window
// pixels. Returns 1 when anything was copied, 0 when the window already
// showed it.
int present_back_buffer(BITMAP *target);
// The same to Allegro's screen; 0 while there is no window.
int present_to_window(void);

// Something other than present_back_buffer drew on the window (a dialog, an
// alert, the file selector): the next present copies the whole picture.
void invalidate_screen(void);
int screen_invalidated(void);
