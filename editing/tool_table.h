// The tools, one row each: how the pointer's path makes the stroke (its
// controller), what becomes of its cells (the point filter), the shape its
// figures are drawn as and what Shift holds it to, whether the stroke
// transforms (mirror drawing) apply, and the ink. The brush in use goes
// with the dots and lines.
#pragma once

#include "editing/editing_state.h"
#include "editing/inks.h"
#include "editing/point_filters.h"
#include "editing/stroke_controllers.h"

struct ToolRow {
    // As the status line names it; lines split by '\n'.
    const char *name = "";
    const StrokeController *controller = nullptr;
    const PointFilter *filter = &FILTER_NONE;
    int shape = FIGURE_DOT; // FigureShape
    int snap = SNAP_NONE;   // Snap, with Shift held
    // Mirror drawing applies.
    int transformed = 0;
    const Ink *ink = &INK_PAINT;
};

// The row of a ToolId; the pencil's for anything else.
const ToolRow &tool_row(int tool);

// Shift held during a stroke: the cell a Line, Rectangle or Ellipse stroke
// (filled or not) ends on instead of the pointer cell (px, py), so the line
// runs horizontal, vertical or at 45 degrees from the anchor cell (ax, ay),
// and the rectangle is a square and the ellipse a circle. Other tools keep
// the pointer cell.
void constrain_end_cell(int tool, int ax, int ay, int *px, int *py);
