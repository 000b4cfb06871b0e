#include "platform/display_retrace.h"

// DirectDraw waits for the display's vertical blank.
int display_retrace_is_real(void) {
    return 1;
}
