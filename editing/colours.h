// The two colours the mouse buttons draw with: the left colour and the
// right colour, palette indices.
#pragma once

int left_colour(void);
int right_colour(void);
void set_left_colour(int colour);
void set_right_colour(int colour);

// The left button's colour becomes the right one's and the other way round.
int swap_colors(void);
