// Whether waiting for the display's retrace really follows the display.
#pragma once

// 1 when Allegro's vsync waits for the display's own retrace, 0 when it only
// imitates one with a timer count (then it delays frames for nothing).
int display_retrace_is_real(void);
