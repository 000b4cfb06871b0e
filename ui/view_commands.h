// Commands that change how the editor shows the avatar, not the avatar.
#pragma once

// Shows the lines between the canvas cells if they are hidden, hides them if
// they show. Returns 1.
int toggle_grid(void);
// 1 while the grid shows.
int grid_shown(void);
