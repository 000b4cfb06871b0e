// Which of Allegro's graphics drivers opens the editor's window.
#pragma once

// The driver's id for set_gfx_mode.
int window_driver(void);
