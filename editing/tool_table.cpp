/*
 * Holds the constant table that tells, for each tool, which controller, filter, shape, snap and
 * ink make its strokes. Fields a row leaves out take ToolRow's defaults, so the Pencil, Fill and
 * Clear rows have no snap. Lookups go through tool_row, which constrain_end_cell also uses to find
 * the snap to apply.
 */
#include "editing/tool_table.h"

#include "screen/layout.h"

// By ToolId, the tool bar's order. Each name's lines fit the status line.
static const ToolRow rows[TOOL_COUNT] = {
    {.name = "Pencil",
     .controller = &FREEHAND,
     .filter = &FILTER_NONE,
     .shape = FIGURE_DOT,
     .transformed = 1,
     .ink = &INK_PAINT},
    {.name = "Line",
     .controller = &TWO_POINTS,
     .filter = &FILTER_NONE,
     .shape = FIGURE_LINE,
     .snap = SNAP_EIGHT_WAYS,
     .transformed = 1,
     .ink = &INK_PAINT},
    {.name = "Fill",
     .controller = &ONE_POINT,
     .filter = &FILTER_NONE,
     .shape = FIGURE_FLOOD,
     .transformed = 1,
     .ink = &INK_PAINT},
    {.name = "Rectangle",
     .controller = &TWO_POINTS,
     .filter = &FILTER_NONE,
     .shape = FIGURE_RECT,
     .snap = SNAP_SQUARE,
     .transformed = 1,
     .ink = &INK_PAINT},
    {.name = "Filled\nrectangle",
     .controller = &TWO_POINTS,
     .filter = &FILTER_NONE,
     .shape = FIGURE_RECT_FILL,
     .snap = SNAP_SQUARE,
     .transformed = 1,
     .ink = &INK_PAINT},
    {.name = "Clear",
     .controller = &ONE_POINT,
     .filter = &FILTER_NONE,
     .shape = FIGURE_WHOLE_FACE,
     .transformed = 1,
     .ink = &INK_PAINT},
    {.name = "Ellipse",
     .controller = &TWO_POINTS,
     .filter = &FILTER_NONE,
     .shape = FIGURE_ELLIPSE,
     .snap = SNAP_SQUARE,
     .transformed = 1,
     .ink = &INK_PAINT},
    {.name = "Filled\nellipse",
     .controller = &TWO_POINTS,
     .filter = &FILTER_NONE,
     .shape = FIGURE_ELLIPSE_FILL,
     .snap = SNAP_SQUARE,
     .transformed = 1,
     .ink = &INK_PAINT},
    // Its drag moves the selection itself; a selection is not mirrored.
    {.name = "Select", .controller = &SELECTION_DRAG},
};

// Adding a tool without a tool bar button, or the reverse, stops the build here.
static_assert((int)TOOL_COUNT == (int)TOOL_BAR_BUTTONS, "a tool bar button for every tool");

// The range is checked before indexing, so -1 or TOOL_COUNT gives the pencil's row.
const ToolRow &tool_row(int tool) {
    return rows[tool >= 0 && tool < TOOL_COUNT ? tool : TOOL_PENCIL];
}

// px and py are read, then overwritten: with anchor (2, 3), a Rectangle's end (7, 5) becomes (7,
// 8).
void constrain_end_cell(int tool, int ax, int ay, int *px, int *py) {
    CellPoint end = snap_end_cell(tool_row(tool).snap, CellPoint{ax, ay}, CellPoint{*px, *py});
    *px = end.x;
    *py = end.y;
}
