#include "editing/canvas_input.h"

#include <allegro.h>

#include "state/session.h"
#include "document/avatar.h"
#include "editing/drawing_tools.h"
#include "editing/face_and_tool.h"
#include "editing/selection.h"
#include "screen/layout.h"

enum { LEFT_BUTTON = 1, RIGHT_BUTTON = 2 };

static int thumbnail_at(int x, int y, int frame_h) {
    if (y < frame_strip_top(frame_h) || y > frame_thumb_hit_bottom(frame_h))
        return -1;
    for (int i = 0; i < FRAME_COUNT; i++) {
        int left = frame_cell_left(i);
        if (x >= left && x <= left + FRAME_THUMB_HIT_W - 1)
            return i;
    }
    return -1;
}

static int palette_index_at(int x, int y) {
    int left = WINDOW_W - 1 - session.palette_image->w;
    // The grid's last column and last row answer to nothing.
    int bottom = PALETTE_GRID_Y - 2 + session.palette_image->h;
    if (x < left || x > WINDOW_W - 3 || y < PALETTE_GRID_Y || y > bottom)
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

static int on_canvas(int x, int y, BITMAP *frame) {
    return x >= CANVAS_X && x <= CANVAS_X + CANVAS_ZOOM * frame->w - 1 && y >= CANVAS_Y &&
           y <= CANVAS_Y + CANVAS_ZOOM * frame->h - 1;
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

void canvas_input_tick(void) {
    if (!session.avatar)
        return;

    session.previous_buttons = session.sample_buttons;
    session.hover_frame = -1;
    session.hover_color = -1;
    session.hover_tool = -1;
    session.sample_x = mouse_x;
    session.sample_y = mouse_y;
    session.sample_buttons = mouse_b;
    int x = session.sample_x, y = session.sample_y;

    BITMAP *frame = session.avatar->frames[session.current_frame];
    if (!session.stroke_active) {
        session.hover_frame = thumbnail_at(x, y, frame->h);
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
        frame = session.avatar->frames[session.current_frame];
        if (on_canvas(x, y, frame)) {
            if (ctrl_down())
                session.primary_color = pixel_under_pointer(frame);
            else
                start_stroke_on_press();
        }
    } else if (session.sample_buttons & RIGHT_BUTTON) {
        if (session.hover_color >= 0)
            session.secondary_color = session.hover_color;
        if (on_canvas(x, y, frame)) {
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
    if (on_canvas(x, y, frame))
        session.hover_color = pixel_under_pointer(frame);

    if (session.stroke_active)
        apply_tool_tick();
}
