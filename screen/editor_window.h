// The editor's window: opened at start-up at a scale, and opened again at
// another when the user asks, keeping the document and everything else the
// editor holds (all of it lives in memory bitmaps, not in the window).
#pragma once

#include <stddef.h>

// Opens the window at scale s, WINDOW_W s x WINDOW_H s window pixels, with
// the game palette and the system's pointer; the next present copies the
// whole picture. 1 on success; 0 when the system refused, with Allegro's
// reason in allegro_error and no window.
int open_editor_window(int s);

enum WindowResize {
    WINDOW_RESIZED, // shown at the new scale
    WINDOW_KEPT,    // refused; the window is back at its old scale
    WINDOW_LOST     // refused, and the old window could not be opened again
};

// Shows the window at scale s instead of its present one. When it is
// refused, reason tells why.
WindowResize resize_editor_window(int s, char *reason, size_t size);
