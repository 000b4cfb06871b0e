// The icon of the program's window, where the system shows one.
#pragma once

#include <stdint.h>

// Sets the open window's icon to width x height pixels, row by row, each
// 0xAARRGGBB. Call after the window is open; does nothing without one.
void set_window_icon(const uint32_t *argb, int width, int height);
