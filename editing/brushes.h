// The brush: the footprint that the dots and lines of a stroke leave at each
// of their cells (the pencil's and the line's).
#pragma once

#include <allegro.h>

#include "editing/stroke.h"

// The brush in use: one cell.
Brush current_brush(void);

// Marks in coverage (non-zero) the cells the brush covers when its centre is
// on cell (x, y); those off the picture are left out.
void stamp_brush(BITMAP *coverage, const Brush &brush, int x, int y);
