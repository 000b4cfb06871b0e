#include "editing/stroke_controllers.h"

#include <allegro.h>
#include <stdlib.h>

#include "editing/selection.h"

static FigureList *dots;

static void add_dot(BITMAP *, int x, int y, int) {
    dots->push_back(Figure{FIGURE_DOT, {x, y}, {x, y}, 0});
}

// The cells from the previous tick's cell to the pointer's, without the
// previous one, which is drawn already; on the first tick the pointer's.
static void freehand(const Stroke &stroke, int, CellPoint, CellPoint pointer, int starting,
                     FigureList &out) {
    if (starting) {
        out.push_back(Figure{FIGURE_DOT, pointer, pointer, 0});
        return;
    }
    size_t first = out.size();
    dots = &out;
    // Joined cell to cell as the library's lines join them, so a fast drag
    // leaves no gaps.
    do_line(NULL, stroke.last.x, stroke.last.y, pointer.x, pointer.y, 0, add_dot);
    dots = NULL;
    out.erase(out.begin() + (long)first);
}

static void two_points(const Stroke &, int shape, CellPoint anchor, CellPoint pointer, int,
                       FigureList &out) {
    out.push_back(Figure{shape, anchor, pointer, 0});
}

static void one_point(const Stroke &, int shape, CellPoint, CellPoint pointer, int,
                      FigureList &out) {
    out.push_back(Figure{shape, pointer, pointer, 0});
}

const StrokeController FREEHAND = {freehand, 0, NULL, NULL};
const StrokeController TWO_POINTS = {two_points, 1, NULL, NULL};
const StrokeController ONE_POINT = {one_point, 0, NULL, NULL};
const StrokeController SELECTION_DRAG = {NULL, 0, selection_tool_tick, selection_press_step};

// -1 for a negative distance, else 1: a square or circle drawn straight down
// or across opens to the right or downward.
static int direction(int d) {
    return d < 0 ? -1 : 1;
}

CellPoint snap_end_cell(int snap, CellPoint anchor, CellPoint end) {
    int dx = end.x - anchor.x, dy = end.y - anchor.y;
    int adx = abs(dx), ady = abs(dy);
    int side = adx > ady ? adx : ady;
    CellPoint diagonal = {anchor.x + direction(dx) * side, anchor.y + direction(dy) * side};
    switch (snap) {
    case SNAP_EIGHT_WAYS:
        // The nearest of the eight directions; 5/12 stands for tan 22.5 degrees.
        if (12 * ady <= 5 * adx)
            return CellPoint{end.x, anchor.y};
        if (12 * adx <= 5 * ady)
            return CellPoint{anchor.x, end.y};
        return diagonal;
    case SNAP_SQUARE:
        return diagonal;
    default:
        return end;
    }
}
