// The two colours the mouse buttons draw with.
#pragma once

// The left button's colour becomes the right one's and the other way round.
int swap_colors(void);
