// Where the editor's window opens on the desktop.
#pragma once

// Moves the just-opened window down and right, step by step, while another
// copy of the editor's window sits exactly where it is, as Windows cascades
// the windows of a program started twice. Where a window manager places the
// windows, it does nothing.
void place_window_apart(void);
