// Which of Allegro's graphics drivers opens the editor's window.
#pragma once

#include <stddef.h>

// The driver's id for set_gfx_mode.
int window_driver(void);

// Where the window system is reached, for a message that says why it could
// not be: the display's name (1), or that none is named (0).
int window_system_place(char *text, size_t size);
