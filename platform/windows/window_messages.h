// The library lets one function see the window's messages before it does;
// the editor's services that need them (the wide title, dropped files) each
// add a handler here. The handlers run on the window's own thread.
#pragma once

#include <allegro.h>
#include <winalleg.h>

// Returns 0 with *result set when it handled the message, which the library
// then does not see; 1 to pass it on.
typedef int (*WindowMessageHandler)(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                    int *result);

// Adds a handler, once; the first call puts the dispatcher in the library.
void add_window_message_handler(WindowMessageHandler handler);
