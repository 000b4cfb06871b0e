// Point filters: what becomes of the cells of a freehand stroke between the
// pointer and the brush. A filter may hold a cell back, or take back a cell
// it let through on an earlier tick (a figure marked taken_back gets back
// what the stroke's start held there).
#pragma once

#include "editing/stroke.h"

struct PointFilter {
    // Hands on the figures to draw this tick; starting on the stroke's
    // first tick, when a filter forgets the last stroke's cells.
    void (*filter)(Stroke &stroke, int starting, const FigureList &in, FigureList &out);
};

// Every cell as the pointer gave it.
extern const PointFilter FILTER_NONE;
