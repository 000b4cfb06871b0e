#include "platform/window_driver.h"

#include <allegro.h>

// GDI: its window shows within milliseconds, where DirectDraw's took a
// quarter of a second to set up under Wine and its first copy 40-60 ms more.
// The editor copies only what changed, so GDI keeps up at every scale.
int window_driver(void) {
    return GFX_GDI;
}
