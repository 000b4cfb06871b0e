#include "platform/window_driver.h"

#include <allegro.h>

// GDI: its window shows within milliseconds, where DirectDraw's took a
// quarter of a second to set up under Wine and its first copy 40-60 ms more.
// Only the rows the editor changed are handed to GDI.
int window_driver(void) {
    return GFX_GDI;
}
