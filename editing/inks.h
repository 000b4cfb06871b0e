// Inks: the colour that each cell a stroke covers takes.
#pragma once

#include "editing/stroke.h"

struct Ink {
    // The new colour of the face's cell (x, y), whose colour is under now
    // (the stroke's start picture holds what it was before the stroke).
    int (*colour)(const Stroke &stroke, int x, int y, int under);
};

// The colour of the button that began the stroke. Painting colour 0 makes
// the cells see-through.
extern const Ink INK_PAINT;
