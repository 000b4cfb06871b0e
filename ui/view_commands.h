// Commands that change how the editor shows the avatar, not the avatar.
#pragma once

// Shows the lines between the canvas cells if they are hidden, hides them if
// they show. Returns 1.
int toggle_grid(void);
// 1 while the grid shows.
int grid_shown(void);

// Shows the window at scale s (1 to 4) at once, keeping the document, the
// selection and the history; when the system refuses, tells why and the
// window stays as it was. Returns 1.
int set_window_size(int s);
// One scale larger or smaller, as far as there is one. Return 1.
int enlarge_window(void);
int reduce_window(void);
// The scale the window is shown at.
int window_size_shown(void);
