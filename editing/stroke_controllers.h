// Stroke controllers: what the pointer's path makes of a stroke. Freehand
// draws every cell the pointer passes; two points draw a shape from the
// press to the pointer, again each tick; one point draws at the pointer;
// the select tool's drag moves the selection itself.
#pragma once

#include "editing/stroke.h"

struct StrokeController {
    // This tick's figures, of the tool's shape, from the press's cell
    // (anchor) to the pointer's (after Shift); starting on the stroke's
    // first tick, when stroke.last is the pointer's cell too.
    void (*figures)(const Stroke &stroke, int shape, CellPoint anchor, CellPoint pointer,
                    int starting, FigureList &out);
    // Each tick's figures take the place of the last tick's: the face is
    // back as the stroke began before they are drawn (a rubber band).
    int redrawn_from_start;
    // A controller that acts on the face itself instead of drawing figures.
    void (*acts)(Stroke &stroke, const StrokeSample &pointer);
    // The undo step a press begins (a PressStep); none given: a step once
    // the face changes.
    int (*press_step)(void);
};

extern const StrokeController FREEHAND;
extern const StrokeController TWO_POINTS;
extern const StrokeController ONE_POINT;
extern const StrokeController SELECTION_DRAG;

// What Shift holds a two-point shape to.
enum Snap {
    SNAP_NONE,
    SNAP_EIGHT_WAYS, // horizontal, vertical or at 45 degrees
    SNAP_SQUARE,     // a box as wide as it is high
};

// The cell a shape from anchor toward end ends on under the snap.
CellPoint snap_end_cell(int snap, CellPoint anchor, CellPoint end);
