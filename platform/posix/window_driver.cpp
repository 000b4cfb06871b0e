#include "platform/window_driver.h"

#include <allegro.h>

int window_driver(void) {
    return GFX_AUTODETECT_WINDOWED;
}
