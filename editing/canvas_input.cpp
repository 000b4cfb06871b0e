#include "editing/canvas_input.h"

#include <allegro.h>
#include <limits.h>

#include "document/avatar.h"
#include "editing/colours.h"
#include "editing/editing_state.h"
#include "editing/face_and_tool.h"
#include "editing/modifier_keys.h"
#include "editing/selection.h"
#include "editing/stroke.h"
#include "editing/stroke_pipeline.h"
#include "screen/layout.h"
#include "screen/window_scale.h"
#include "document/document.h"
#include "screen/view.h"
#include "state/shown_changes.h"

static PointerSample sample = {0, 0, 0, 0, 0, -1, -1, -1};

const PointerSample &pointer_sample(void) {
    return sample;
}

void forget_pointer_sample(void) {
    sample = PointerSample{0, 0, 0, 0, 0, -1, -1, -1};
}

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
    return getpixel(frame, canvas_cell_x(sample.x), canvas_cell_y(sample.y));
}

static int pressed_buttons(void) {
    return sample.buttons & ~sample.previous_buttons & (LEFT_BUTTON | RIGHT_BUTTON);
}

// A stroke only begins on the tick of a press, the tick its set-up is made,
// so a button carried onto the canvas or held through Ctrl draws nothing.
static void start_stroke_on_press(void) {
    if (pressed_buttons())
        begin_stroke();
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
    int cx = canvas_cell_x(sample.x), cy = canvas_cell_y(sample.y);
    // Far from the canvas the loupe shows only its pattern, wherever the pointer is.
    if (!loupe_shows_frame(cx, cy))
        cx = cy = INT_MIN;
    return PointerView{cx,
                       cy,
                       on_canvas(sample.x, sample.y),
                       sample.hover_face,
                       sample.hover_colour,
                       sample.hover_tool,
                       current_face(),
                       current_tool(),
                       left_colour(),
                       right_colour(),
                       selection().state,
                       selection().rect};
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

static void sample_pointer(void) {
    sample.previous_buttons = sample.buttons;
    sample.hover_face = -1;
    sample.hover_colour = -1;
    sample.hover_tool = -1;
    sample.x = pointer_x();
    sample.y = pointer_y();
    sample.buttons = mouse_b;
    if (stroke_under_way())
        return;
    sample.hover_face = thumbnail_at(sample.x, sample.y);
    if (sample.hover_face < 0)
        sample.hover_colour = palette_index_at(sample.x, sample.y);
    if (sample.hover_face < 0 && sample.hover_colour < 0)
        sample.hover_tool = tool_at(sample.x, sample.y);
}

// A press on the canvas: with Ctrl it picks the button's colour from the
// frame, else it starts a stroke.
static void press_on_canvas(void (*set_colour)(int)) {
    if (!on_canvas(sample.x, sample.y))
        return;
    if (ctrl_down())
        set_colour(pixel_under_pointer(current_face_bitmap()));
    else
        start_stroke_on_press();
}

static void left_button(void) {
    sample.hold_count++;
    if (sample.hover_face >= 0)
        show_face(sample.hover_face);
    if (sample.hover_colour >= 0)
        set_left_colour(sample.hover_colour);
    if (sample.hover_tool >= 0)
        choose_tool(sample.hover_tool);
    // A thumbnail may have switched the frame.
    press_on_canvas(set_left_colour);
}

static void right_button(void) {
    if (sample.hover_colour >= 0)
        set_right_colour(sample.hover_colour);
    press_on_canvas(set_right_colour);
}

static void handle_pointer(void) {
    sample_pointer();
    if (sample.buttons & LEFT_BUTTON) {
        left_button();
    } else if (sample.buttons & RIGHT_BUTTON) {
        right_button();
    } else {
        sample.hold_count = 0;
        end_stroke();
        selection_release_tick();
    }

    // Read before this tick's tool action.
    if (on_canvas(sample.x, sample.y))
        sample.hover_colour = pixel_under_pointer(current_face_bitmap());

    if (stroke_under_way() &&
        stroke_tick(StrokeSample{sample.x, sample.y, sample.buttons & ~sample.previous_buttons}))
        note_shown_change();
}
