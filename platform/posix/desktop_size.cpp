#include "platform/desktop_size.h"

#include <allegro.h>

// Allegro's X11 driver reads the size of the X screen the window opens on.
int desktop_size(int *width, int *height) {
    int w = 0, h = 0;
    if (get_desktop_resolution(&w, &h) != 0 || w <= 0 || h <= 0)
        return 0;
    *width = w;
    *height = h;
    return 1;
}
