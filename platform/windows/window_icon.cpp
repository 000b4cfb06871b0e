#include "platform/window_icon.h"

// Windows takes the window's icon from the program's own icon resource.
void set_window_icon(const uint32_t *argb, int width, int height) {
    (void)argb;
    (void)width;
    (void)height;
}
