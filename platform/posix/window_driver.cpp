/*
 * Leaves the choice of windowed driver to Allegro and describes the display from the environment
 * alone, without connecting to it.
 */
#include "platform/window_driver.h"

#include <allegro.h>
#include <stdio.h>
#include <stdlib.h>

int window_driver(void) {
    return GFX_AUTODETECT_WINDOWED;
}

int window_system_place(char *text, size_t size) {
    const char *display = getenv("DISPLAY");
    // An empty DISPLAY counts as unset.
    if (display && display[0]) {
        snprintf(text, size, "display \"%s\"", display);
        return 1;
    }
    snprintf(text, size, "no display named: DISPLAY is not set");
    return 0;
}
