#include "platform/display_retrace.h"

// Allegro's X11 driver cannot see the retrace: its vsync waits, polling every
// millisecond, for a count that the library's timer thread advances about 70
// times a second, and that thread wakes only every 27 ms unless a fast timer
// is installed.
int display_retrace_is_real(void) {
    return 0;
}
