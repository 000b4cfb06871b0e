#include "platform/window_placement.h"

// The window manager places each new window.
void place_window_apart(void) {}
