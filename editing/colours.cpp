/*
 * Two statics hold the buttons' palette indices, stored as given; a swap exchanges them and
 * returns 1.
 */
#include "editing/colours.h"

static int left = 0, right = 0;

int left_colour(void) {
    return left;
}

int right_colour(void) {
    return right;
}

void set_left_colour(int colour) {
    left = colour;
}

void set_right_colour(int colour) {
    right = colour;
}

int swap_colors(void) {
    int was_left = left;
    left = right;
    right = was_left;
    return 1;
}
