#include "editing/drawing_tools.h"

#include <allegro.h>
#include <stdlib.h>

#include "document/document.h"
#include "state/session.h"
#include "document/avatar.h"
#include "document/history.h"
#include "editing/selection.h"
#include "screen/layout.h"

enum { LEFT_BUTTON = 1, RIGHT_BUTTON = 2 };

// 1 on the tick a stroke is set up.
static int set_up_stroke(BITMAP *frame) {
    int pressed = session.sample_buttons & ~session.previous_buttons;
    int color;
    if (pressed & LEFT_BUTTON)
        color = session.primary_color;
    else if (pressed & RIGHT_BUTTON)
        color = session.secondary_color;
    else
        return 0;
    // The select tool only makes an undo step when a fresh selection is grabbed
    // or clicked away; its later drags undo together with the first.
    if (session.current_tool != TOOL_SELECT || session.selection_state == SEL_MADE)
        before_change();
    // A paste floating under another tool is let go before that tool draws:
    // grabbing it later would rebuild the frame from the picture before the
    // paste and lose this stroke.
    if (session.current_tool != TOOL_SELECT && session.selection_state != SEL_NONE)
        drop_selection();
    session.stroke_color = color;
    session.anchor_x = session.sample_x;
    session.anchor_y = session.sample_y;
    blit(frame, session.stroke_backup, 0, 0, 0, 0, frame->w, frame->h);
    return 1;
}

static int shift_down(void) {
    return key[KEY_LSHIFT] || key[KEY_RSHIFT];
}

// -1 for a negative distance, else 1: a square or circle drawn straight down
// or across opens to the right or downward.
static int direction(int d) {
    return d < 0 ? -1 : 1;
}

void constrain_end_cell(int tool, int ax, int ay, int *px, int *py) {
    int dx = *px - ax, dy = *py - ay;
    int adx = abs(dx), ady = abs(dy);
    int side = adx > ady ? adx : ady;
    switch (tool) {
    case TOOL_LINE:
        // The nearest of the eight directions; 5/12 stands for tan 22.5 degrees.
        if (12 * ady <= 5 * adx)
            *py = ay;
        else if (12 * adx <= 5 * ady)
            *px = ax;
        else {
            *px = ax + direction(dx) * side;
            *py = ay + direction(dy) * side;
        }
        break;
    case TOOL_RECT:
    case TOOL_RECT_FILL:
    case TOOL_ELLIPSE:
    case TOOL_ELLIPSE_FILL:
        *px = ax + direction(dx) * side;
        *py = ay + direction(dy) * side;
        break;
    default:
        break;
    }
}

// Rubber-band shapes are redrawn from the stroke's start every tick.
static void restore(BITMAP *frame) {
    blit(session.stroke_backup, frame, 0, 0, 0, 0, frame->w, frame->h);
}

// Draws the current tool's shape for this tick, on the cells themselves or,
// with mirror set, reflected about the line between the frame's two middle
// columns. Allegro's lines, rectangles and ellipses are symmetric, so the
// shape between reflected cells is the reflection of the shape.
static void draw_shape(BITMAP *frame, int mirror, int ax, int ay, int px, int py, int c) {
    auto x_of = [&](int x) { return mirror ? frame->w - 1 - x : x; };
    switch (session.current_tool) {
    case TOOL_PENCIL:
        // Joined to the previous tick's cell, so a fast drag leaves no gaps.
        line(frame, x_of(session.stroke_last_x), session.stroke_last_y, x_of(px), py, c);
        break;
    case TOOL_LINE:
        line(frame, x_of(ax), ay, x_of(px), py, c);
        break;
    case TOOL_FILL:
        floodfill(frame, x_of(px), py, c);
        break;
    case TOOL_RECT:
        rect(frame, x_of(ax), ay, x_of(px), py, c);
        break;
    case TOOL_RECT_FILL:
        rectfill(frame, x_of(ax), ay, x_of(px), py, c);
        break;
    case TOOL_CLEAR:
        clear_to_color(frame, c);
        break;
    case TOOL_ELLIPSE:
    case TOOL_ELLIPSE_FILL: {
        // Inscribed in the box from the anchor cell toward the pointer cell;
        // an odd distance ends one cell short of the pointer.
        int rx = (px - ax) / 2, ry = (py - ay) / 2;
        int cx = x_of(ax + rx), cy = ay + ry;
        if (session.current_tool == TOOL_ELLIPSE)
            ellipse(frame, cx, cy, abs(rx), abs(ry), c);
        else
            ellipsefill(frame, cx, cy, abs(rx), abs(ry), c);
        break;
    }
    default:
        break;
    }
}

static int redrawn_from_stroke_start(int tool) {
    return tool == TOOL_LINE || tool == TOOL_RECT || tool == TOOL_RECT_FILL ||
           tool == TOOL_ELLIPSE || tool == TOOL_ELLIPSE_FILL;
}

int apply_tool_tick(void) {
    BITMAP *frame = the_document().avatar->frames[session.current_frame];
    int starting = set_up_stroke(frame);

    int px = canvas_cell_x(session.sample_x), py = canvas_cell_y(session.sample_y);
    if (starting) {
        session.stroke_last_x = px;
        session.stroke_last_y = py;
    }
    int ax = canvas_cell_x(session.anchor_x), ay = canvas_cell_y(session.anchor_y);
    if (shift_down())
        constrain_end_cell(session.current_tool, ax, ay, &px, &py);
    // Every tool draws the same again from the same anchor to the same cell.
    int may_change = session.current_tool != TOOL_SELECT &&
                     (starting || px != session.stroke_last_x || py != session.stroke_last_y);
    int tool = session.current_tool;
    if (tool == TOOL_SELECT) {
        selection_tool_tick();
    } else if (tool >= 0 && tool < TOOL_COUNT) {
        if (redrawn_from_stroke_start(tool))
            restore(frame);
        draw_shape(frame, 0, ax, ay, px, py, session.stroke_color);
        if (session.mirror_drawing)
            draw_shape(frame, 1, ax, ay, px, py, session.stroke_color);
    }
    session.stroke_last_x = px;
    session.stroke_last_y = py;
    return may_change;
}
