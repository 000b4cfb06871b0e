#include "platform/window_driver.h"

#include <allegro.h>
#include <stdio.h>

// GDI: its window shows within milliseconds, where DirectDraw's took a
// quarter of a second to set up under Wine and its first copy 40-60 ms more.
// Only the rows the editor changed are handed to GDI.
int window_driver(void) {
    return GFX_GDI;
}

int window_system_place(char *text, size_t size) {
    snprintf(text, size, "the Windows desktop");
    return 1;
}
