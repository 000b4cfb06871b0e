#include "editing/canvas_input.h"

#include <allegro.h>
#include <limits.h>

#include "document/document.h"
#include "screen/view.h"
#include "state/session.h"
#include "document/avatar.h"
#include "editing/drawing_tools.h"
#include "editing/face_and_tool.h"
#include "editing/selection.h"
#include "screen/layout.h"
#include "screen/window_scale.h"

enum { LEFT_BUTTON = 1, RIGHT_BUTTON = 2 };

static int thumbnail_at(int x, int y) {
    if (y < FRAME_STRIP_Y || y > FRAME_THUMB_HIT_Y2)
        return -1;
    for (int i = 0; i < FRAME_COUNT; i++) {
        int left = frame_cell_left(i);
        if (x >= left && x <= left + FRAME_THUMB_HIT_W - 1)
            return i;
    }
    return -1;
}

static int palette_index_at(int x, int y) {
    int left = palette_grid_left(screen_bitmaps().palette_image->w);
    // The grid's last column and last row answer to nothing.
    int right = left + screen_bitmaps().palette_image->w - 2;
    int bottom = PALETTE_GRID_Y - 2 + screen_bitmaps().palette_image->h;
    if (x < left || x > right || y < PALETTE_GRID_Y || y > bottom)
        return -1;
    int index = (x - left) / PALETTE_CELL + PALETTE_COLUMNS * ((y - PALETTE_GRID_Y) / PALETTE_CELL);
    // A palette picture taller than the palette has cells with no colour.
    return index < PALETTE_COLORS ? index : -1;
}

static int tool_at(int x, int y) {
    if (x < TOOL_BAR_X || x > TOOL_BAR_X2 || y < TOOL_BAR_Y || y > TOOL_BAR_Y2)
        return -1;
    return (x - TOOL_BAR_X) / TOOL_CELL;
}

static int pixel_under_pointer(BITMAP *frame) {
    return getpixel(frame, canvas_cell_x(session.sample_x), canvas_cell_y(session.sample_y));
}

static int ctrl_down(void) {
    return key[KEY_LCONTROL] || key[KEY_RCONTROL];
}

// A stroke only begins on the tick of a press, the tick its set-up is made,
// so a button carried onto the canvas or held through Ctrl draws nothing.
static void start_stroke_on_press(void) {
    if (session.sample_buttons & ~session.previous_buttons & (LEFT_BUTTON | RIGHT_BUTTON))
        session.stroke_active = 1;
}

// What the window shows of the pointer and of the choices made with it: the
// loupe and the status line follow the cell under the pointer, the swatches,
// the tool bar, the frame strip and the canvas the rest.
struct PointerView {
    int cell_x, cell_y, on_canvas;
    int hover_frame, hover_color, hover_tool;
    int current_frame, current_tool, primary_color, secondary_color;
    int selection_state;
    CellRect selection_rect;
};

static PointerView pointer_view(void) {
    const EditorSession &s = session;
    int cx = canvas_cell_x(s.sample_x), cy = canvas_cell_y(s.sample_y);
    // Far from the canvas the loupe shows only its pattern, wherever the pointer is.
    if (!loupe_shows_frame(cx, cy))
        cx = cy = INT_MIN;
    return PointerView{cx,
                       cy,
                       on_canvas(s.sample_x, s.sample_y),
                       s.hover_frame,
                       s.hover_color,
                       s.hover_tool,
                       s.current_frame,
                       s.current_tool,
                       s.primary_color,
                       s.secondary_color,
                       s.selection_state,
                       s.selection_rect};
}

static int same_view(const PointerView &a, const PointerView &b) {
    const CellRect &r = a.selection_rect, &q = b.selection_rect;
    return a.cell_x == b.cell_x && a.cell_y == b.cell_y && a.on_canvas == b.on_canvas &&
           a.hover_frame == b.hover_frame && a.hover_color == b.hover_color &&
           a.hover_tool == b.hover_tool && a.current_frame == b.current_frame &&
           a.current_tool == b.current_tool && a.primary_color == b.primary_color &&
           a.secondary_color == b.secondary_color && a.selection_state == b.selection_state &&
           r.x1 == q.x1 && r.y1 == q.y1 && r.x2 == q.x2 && r.y2 == q.y2;
}

static void handle_pointer(void);

void canvas_input_tick(void) {
    if (!the_document().avatar)
        return;
    PointerView before = pointer_view();
    handle_pointer();
    if (!same_view(before, pointer_view()))
        note_shown_change();
}

static void handle_pointer(void) {
    session.previous_buttons = session.sample_buttons;
    session.hover_frame = -1;
    session.hover_color = -1;
    session.hover_tool = -1;
    session.sample_x = pointer_x();
    session.sample_y = pointer_y();
    session.sample_buttons = mouse_b;
    int x = session.sample_x, y = session.sample_y;

    BITMAP *frame = the_document().avatar->frames[session.current_frame];
    if (!session.stroke_active) {
        session.hover_frame = thumbnail_at(x, y);
        if (session.hover_frame < 0)
            session.hover_color = palette_index_at(x, y);
        if (session.hover_frame < 0 && session.hover_color < 0)
            session.hover_tool = tool_at(x, y);
    }

    if (session.sample_buttons & LEFT_BUTTON) {
        session.hold_count++;
        if (session.hover_frame >= 0)
            show_face(session.hover_frame);
        if (session.hover_color >= 0)
            session.primary_color = session.hover_color;
        if (session.hover_tool >= 0)
            choose_tool(session.hover_tool);
        // A thumbnail may have switched the frame.
        frame = the_document().avatar->frames[session.current_frame];
        if (on_canvas(x, y)) {
            if (ctrl_down())
                session.primary_color = pixel_under_pointer(frame);
            else
                start_stroke_on_press();
        }
    } else if (session.sample_buttons & RIGHT_BUTTON) {
        if (session.hover_color >= 0)
            session.secondary_color = session.hover_color;
        if (on_canvas(x, y)) {
            if (ctrl_down())
                session.secondary_color = pixel_under_pointer(frame);
            else
                start_stroke_on_press();
        }
    } else {
        session.hold_count = 0;
        session.stroke_active = 0;
        selection_release_tick();
    }

    // Read before this tick's tool action.
    if (on_canvas(x, y))
        session.hover_color = pixel_under_pointer(frame);

    if (session.stroke_active && apply_tool_tick())
        note_shown_change();
}
