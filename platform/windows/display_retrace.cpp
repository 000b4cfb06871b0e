#include "platform/display_retrace.h"

// The window is drawn with GDI (platform/window_driver.h), which has no
// retrace: Allegro's vsync there only waits for its next copy to the window.
// Windows 8 and later compose every window's picture, so frames do not tear.
int display_retrace_is_real(void) {
    return 0;
}
