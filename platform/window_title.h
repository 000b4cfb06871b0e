// The editor window's title as the system shows it.
#pragma once

// Longest title, in bytes, that reaches the window manager whole on every
// system the editor runs on.
enum { WINDOW_TITLE_MAX_BYTES = 127 };

// Sets the window's title from UTF-8 text, letters outside ASCII included
// where the window system takes them.
void set_window_title_utf8(const char *title);
