// The editing state: the tool and colours, the pointer, the stroke under
// way, the selection and clipboard, mirror drawing.
#pragma once

#include <allegro.h>

enum ToolId {
    TOOL_PENCIL = 0,
    TOOL_LINE = 1,
    TOOL_FILL = 2,
    TOOL_RECT = 3,
    TOOL_RECT_FILL = 4,
    TOOL_CLEAR = 5,
    TOOL_ELLIPSE = 6,
    TOOL_ELLIPSE_FILL = 7,
    TOOL_SELECT = 8,
    TOOL_COUNT = 9
};

enum SelectionState {
    SEL_NONE = 0,
    SEL_RUBBER_BAND = 1,
    SEL_MADE = 2,
    SEL_DRAGGING = 3,
    SEL_MOVED = 4,
    SEL_PASTED = 5,
    SEL_PASTE_DRAGGING = 6
};

// Rectangle in frame cells, both corners inclusive.
struct CellRect {
    int x1, y1, x2, y2;
};

struct CellOffset {
    int dx, dy;
};

struct EditorSession {
    // Tools, colours and pointer.
    int current_frame;
    int current_tool;
    int primary_color;
    int secondary_color;
    int stroke_color;
    int stroke_active;
    int hold_count;
    int anchor_x, anchor_y;
    // Pointer cell of the stroke's previous tick, where the pencil goes on from.
    int stroke_last_x, stroke_last_y;
    int sample_x, sample_y;
    int sample_buttons;
    int previous_buttons;
    int hover_frame, hover_color, hover_tool;
    BITMAP *stroke_backup;

    // Selection and clipboard.
    int selection_state;
    CellRect selection_rect;
    CellRect source_rect;
    CellOffset drag_offset;
    CellRect clipboard_rect;
    BITMAP *selection_layer;
    BITMAP *selection_buffer;
    BITMAP *clipboard;

    // Strokes also drawn mirrored about the centre line.
    int mirror_drawing;
};

extern EditorSession session;

// Puts every field at its value for a fresh run: no tool in use, nothing
// selected.
// Releases nothing; start-up and the tests own what the fields point to.
void init_session(EditorSession *s);

// Change notices: the code that changes anything the window shows (the
// document, the state above, a picture the screen is composed from) notes
// it, and the main loop composes a new frame only after a note.
void note_shown_change(void);
// How many changes have been noted; only its changes mean anything.
unsigned shown_revision(void);
