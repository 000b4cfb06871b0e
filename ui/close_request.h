// The window's close button (Alt+F4 on Windows) as a request that the main
// thread takes at its next tick, and that the open menus leave for.
#pragma once

// From the thread that sees the close button.
void request_close(void);
// 1 while a request waits.
int close_request_pending(void);
// Takes the waiting request: 1 when there was one.
int take_close_request(void);
