// The stroke under way and the records that its parts hand on to each other
// (see stroke_pipeline.h for the parts). A stroke begins with a press on the
// canvas and ends when the buttons are let go or a command ends it.
#pragma once

#include <allegro.h>

#include <optional>
#include <vector>

#include "editing/undo_guard.h"
#include "state/owned.h"

enum { LEFT_BUTTON = 1, RIGHT_BUTTON = 2 };

// A cell of the face; off the face while the pointer is off the canvas.
struct CellPoint {
    int x, y;
};

inline bool operator==(const CellPoint &a, const CellPoint &b) {
    return a.x == b.x && a.y == b.y;
}

// The pointer as one tick of the stroke sees it.
struct StrokeSample {
    int x, y;    // window position
    int pressed; // the buttons that went down this tick
};

// The shapes a figure is drawn as.
enum FigureShape {
    FIGURE_DOT,          // the cell b, under the brush
    FIGURE_LINE,         // from a to b, under the brush
    FIGURE_RECT,         // the box from a to b, its outline
    FIGURE_RECT_FILL,    // the box from a to b, filled
    FIGURE_ELLIPSE,      // inscribed in the box from a toward b, its outline
    FIGURE_ELLIPSE_FILL, // the same, filled
    FIGURE_FLOOD,        // the cells of b's colour that touch b through sides
    FIGURE_WHOLE_FACE,   // every cell
};

// What a tick of a stroke draws: one shape between two cells of the face.
struct Figure {
    int shape; // FigureShape
    CellPoint a, b;
    // Taken back rather than drawn: its cells get back what they held when
    // the stroke began (a point filter that drops a point it let through).
    int taken_back;
};
typedef std::vector<Figure> FigureList;

// How a press begins the stroke's undo step.
enum PressStep {
    STEP_IF_CHANGED, // a step once the face changes, none if it never does
    STEP_ALWAYS,     // a step at once, whatever follows
    STEP_NONE,       // none: the stroke's changes undo with an earlier step
};

// The footprint that a dot or a line leaves at each of its cells.
struct Brush {
    int size; // cells across; 1: the cell alone
};

struct Stroke {
    int tool;         // the ToolId it draws with
    int button;       // LEFT_BUTTON or RIGHT_BUTTON: the one that began it
    int colour;       // that button's colour
    int other_colour; // the other button's
    int anchor_x;     // window position of the press
    int anchor_y;
    CellPoint last;    // the pointer cell of the previous tick (after Shift)
    Brush brush;       // the brush in use when it began
    OwnedBitmap start; // the face as the stroke began
    // The stroke's undo step: made at its first change, or on the press for
    // a tool that says so; none for a tool whose moves undo with an earlier
    // step (a moved or pasted selection).
    std::optional<UndoGuard> step;
};

// The stroke, under way or the last one.
Stroke &the_stroke(void);
// 1 from the press that begins a stroke until it ends.
int stroke_under_way(void);
// A press on the canvas begins a stroke; it is set up on its first tick.
void begin_stroke(void);
// Ends the stroke under way, if any, before a command changes the frame: the
// frame keeps what the stroke drew, the command's result is not undone by
// the stroke's next tick, and a button still held draws nothing more until
// it is pressed again.
void end_stroke(void);

// The stroke's picture of the face (made with the editing layer's other
// pictures); 0 when memory runs out.
int open_stroke(void);
// Lets the picture go and forgets the stroke.
void close_stroke(void);
