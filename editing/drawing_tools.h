// The drawing tools, applied to the current frame once per tick of a stroke.
#pragma once

// Sets up the stroke on the tick a button goes down, then applies the current
// tool. 1 when the frame may have changed: on the tick the stroke began and
// whenever the cell it ends on moved; the select tool's changes are told by
// the selection's state and rectangle.
int apply_tool_tick(void);

// Shift held during a stroke: the cell a Line, Rectangle or Ellipse stroke
// (filled or not) ends on instead of the pointer cell (px, py), so the line
// runs horizontal, vertical or at 45 degrees from the anchor cell (ax, ay),
// and the rectangle is a square and the ellipse a circle. Other tools keep
// the pointer cell.
void constrain_end_cell(int tool, int ax, int ay, int *px, int *py);
