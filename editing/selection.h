// The select tool's rectangle, its moves, and copy and paste.
#pragma once

#include <allegro.h>

#include "editing/stroke.h"
#include "screen/layout.h"
#include "state/owned.h"

enum SelectionState {
    SEL_NONE = 0,
    SEL_RUBBER_BAND = 1,
    SEL_MADE = 2,
    SEL_DRAGGING = 3,
    SEL_MOVED = 4,
    SEL_PASTED = 5,
    SEL_PASTE_DRAGGING = 6
};

struct CellOffset {
    int dx, dy;
};

struct Selection {
    int state; // SelectionState
    // Where the selection is now; it may reach off the face.
    CellRect rect;
    // Where its pixels were taken from; for a paste only the corner counts,
    // where it rests.
    CellRect source;
    // From source to where it rested after the last drag.
    CellOffset drag_offset;
    // The pixels that float over the face, its (0, 0) at rect's corner; all
    // see-through while nothing floats.
    OwnedBitmap layer;
    // The face as it was when the selection was made or pasted, with the
    // selected pixels still in place.
    OwnedBitmap buffer;
};

const Selection &selection(void);
// A selection of any state but none.
int selection_exists(void);

// The editor's own copy: its top-left pixels hold what was copied, rect the
// rectangle it was copied from. No picture until the first copy.
struct EditorClipboard {
    OwnedBitmap picture;
    CellRect rect;
};
const EditorClipboard &editor_clipboard(void);

// The select tool as the stroke's controller: each tick of a drag on the
// canvas, and the tick the buttons are let go.
void selection_tool_tick(Stroke &stroke, const StrokeSample &pointer);
void selection_release_tick(void);
// The undo step of a press of the select tool (a PressStep): grabbing or
// letting go of a selection just made is a step of its own; the moves of a
// selection already moved or pasted undo with the step that moved or pasted
// it, and a rubber band changes nothing.
int selection_press_step(void);

// Commands; each returns 1.
int copy_selection(void);
int paste_selection(void);
// The select tool becomes current with the whole face selected, as if a
// rectangle had been drawn around it; a floating paste is let go first.
int select_all(void);
// Lets go of the selection.
int deselect(void);

// Copy's work: 1 when the selection was copied to the editor's clipboard,
// whose top-left copied_w x copied_h pixels then hold it.
int copy_selected_pixels(int *copied_w, int *copied_h);

// Floats a picture of at most the frame's size, colour 0 see-through, at
// the frame's top-left as Paste does with the editor's own copy: one undo
// step, the select tool can then move it.
void paste_picture(BITMAP *picture);

// Lets go of the selection; the frame keeps what was drawn into it.
void drop_selection(void);

// The selection's pictures (made with the editing layer's other pictures);
// 0 when memory runs out.
int open_selection(void);
// Lets go of the selection, its pictures and the clipboard.
void close_selection(void);
// For a document just made or read: no selection.
void forget_selection(void);
