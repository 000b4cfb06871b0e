/*
 * Defines the ink that ignores the cell and its present colour.
 */
#include "editing/inks.h"

static int paint(const Stroke &stroke, int, int, int) {
    return stroke.colour;
}

const Ink INK_PAINT = {paint};
