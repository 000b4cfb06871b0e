#include "editing/selection.h"

#include <allegro.h>

#include "document/document.h"
#include "state/session.h"
#include "document/avatar.h"
#include "document/history.h"
#include "editing/editing_state.h"
#include "screen/layout.h"

// Ticks of the current drag of a committed selection, counted from the
// press: its pixels are lifted on the second, whichever button drags.
static int drag_ticks;

static BITMAP *current_frame(void) {
    return the_document().avatar->frames[session.current_frame];
}

static int rect_w(const CellRect &r) {
    return r.x2 - r.x1 + 1;
}

static int rect_h(const CellRect &r) {
    return r.y2 - r.y1 + 1;
}

// Over one of the selection's cells on the canvas.
static int pointer_inside(void) {
    const CellRect &r = session.selection_rect;
    int x = session.sample_x, y = session.sample_y;
    return x >= canvas_block_x(r.x1) && x < canvas_block_x(r.x2 + 1) && y >= canvas_block_y(r.y1) &&
           y < canvas_block_y(r.y2 + 1);
}

// Whole cells the pointer has travelled since the press, truncated toward zero.
static CellOffset pointer_delta(void) {
    return CellOffset{(session.sample_x - session.anchor_x) / CANVAS_ZOOM,
                      (session.sample_y - session.anchor_y) / CANVAS_ZOOM};
}

static void start_rubber_band(void) {
    clear_bitmap(session.selection_layer);
    session.selection_state = SEL_RUBBER_BAND;
}

static void follow_rubber_band(void) {
    int ax = session.anchor_x, sx = session.sample_x;
    int ay = session.anchor_y, sy = session.sample_y;
    session.selection_rect =
        CellRect{canvas_cell_x(ax < sx ? ax : sx), canvas_cell_y(ay < sy ? ay : sy),
                 canvas_cell_x(ax < sx ? sx : ax), canvas_cell_y(ay < sy ? sy : ay)};
}

// Takes the selected pixels out of the picture at commit time, leaving a
// hole of colour 0; the layer's (0, 0) stands for the rectangle's top-left
// cell even when that cell lies outside the frame.
static void lift(void) {
    const CellRect &s = session.source_rect;
    clear_bitmap(session.selection_layer);
    blit(session.stroke_backup, session.selection_layer, s.x1, s.y1, 0, 0, rect_w(s), rect_h(s));
    rectfill(session.stroke_backup, s.x1, s.y1, s.x2, s.y2, 0);
}

// The frame is rebuilt from picture every tick, so pixels that the layer
// passes over come back once it moves on.
static void compose_frame(BITMAP *picture) {
    BITMAP *frame = current_frame();
    blit(picture, frame, 0, 0, 0, 0, frame->w, frame->h);
    draw_sprite(frame, session.selection_layer, session.selection_rect.x1,
                session.selection_rect.y1);
}

// The offset of a selection whose rectangle at rest is r, limited so that
// at least one of its cells stays on the frame, where it can be grabbed again.
static CellOffset keep_on_frame(const CellRect &r, int dx, int dy) {
    BITMAP *frame = current_frame();
    if (dx < -r.x2)
        dx = -r.x2;
    if (dx > frame->w - 1 - r.x1)
        dx = frame->w - 1 - r.x1;
    if (dy < -r.y2)
        dy = -r.y2;
    if (dy > frame->h - 1 - r.y1)
        dy = frame->h - 1 - r.y1;
    return CellOffset{dx, dy};
}

static void move_committed(void) {
    const CellRect &s = session.source_rect;
    CellOffset d = pointer_delta();
    CellOffset o = keep_on_frame(s, session.drag_offset.dx + d.dx, session.drag_offset.dy + d.dy);
    int dx = o.dx, dy = o.dy;
    session.selection_rect = CellRect{s.x1 + dx, s.y1 + dy, s.x2 + dx, s.y2 + dy};
    compose_frame(session.stroke_backup);
}

// A pasted selection keeps its own extent; only its corner at rest comes
// from source_rect and drag_offset.
static void move_pasted(void) {
    CellRect &r = session.selection_rect;
    CellOffset d = pointer_delta();
    int w = r.x2 - r.x1, h = r.y2 - r.y1;
    int sx = session.source_rect.x1, sy = session.source_rect.y1;
    CellOffset o = keep_on_frame(CellRect{sx, sy, sx + w, sy + h}, session.drag_offset.dx + d.dx,
                                 session.drag_offset.dy + d.dy);
    int x1 = sx + o.dx, y1 = sy + o.dy;
    r = CellRect{x1, y1, x1 + w, y1 + h};
    compose_frame(session.selection_buffer);
}

void selection_tool_tick(void) {
    switch (session.selection_state) {
    case SEL_NONE:
        start_rubber_band();
        follow_rubber_band();
        break;
    case SEL_RUBBER_BAND:
        follow_rubber_band();
        break;
    case SEL_MADE:
    case SEL_MOVED:
        if (pointer_inside()) {
            blit(session.selection_buffer, session.stroke_backup, 0, 0, 0, 0,
                 session.stroke_backup->w, session.stroke_backup->h);
            session.selection_state = SEL_DRAGGING;
            drag_ticks = 1;
        } else {
            // The new rectangle follows from the next tick on.
            start_rubber_band();
        }
        break;
    case SEL_DRAGGING:
        drag_ticks++;
        if (drag_ticks == 2)
            lift();
        move_committed();
        break;
    case SEL_PASTED:
        if (pointer_inside())
            session.selection_state = SEL_PASTE_DRAGGING;
        else
            start_rubber_band();
        break;
    case SEL_PASTE_DRAGGING:
        // Every press, wherever it is, drags the pasted selection further.
        move_pasted();
        break;
    default:
        break;
    }
}

static void record_drag_offset(void) {
    session.drag_offset = CellOffset{session.selection_rect.x1 - session.source_rect.x1,
                                     session.selection_rect.y1 - session.source_rect.y1};
}

void selection_release_tick(void) {
    switch (session.selection_state) {
    case SEL_RUBBER_BAND: {
        const CellRect &r = session.selection_rect;
        // At least three cells across in one direction.
        if (r.x2 - r.x1 >= 2 || r.y2 - r.y1 >= 2) {
            session.source_rect = r;
            session.drag_offset = CellOffset{0, 0};
            BITMAP *frame = current_frame();
            blit(frame, session.selection_buffer, 0, 0, 0, 0, frame->w, frame->h);
            session.selection_state = SEL_MADE;
        } else {
            session.selection_state = SEL_NONE;
        }
        break;
    }
    case SEL_DRAGGING:
        record_drag_offset();
        session.selection_state = SEL_MOVED;
        break;
    case SEL_PASTED:
    case SEL_PASTE_DRAGGING:
        record_drag_offset();
        break;
    default:
        break;
    }
}

int copy_selected_pixels(int *copied_w, int *copied_h) {
    if (!the_document().avatar || session.current_tool != TOOL_SELECT ||
        session.selection_state < SEL_MADE)
        return 0;
    if (!session.clipboard) {
        session.clipboard = create_bitmap(FRAME_W, FRAME_H);
        if (!session.clipboard)
            return 0;
    }
    clear_bitmap(session.clipboard);
    const CellRect &r = session.selection_rect;
    if (session.selection_state == SEL_PASTED || session.selection_state == SEL_PASTE_DRAGGING) {
        // A pasted selection has no rectangle of its own in the picture:
        // its pixels are the floating layer.
        blit(session.selection_layer, session.clipboard, 0, 0, 0, 0, rect_w(r), rect_h(r));
    } else {
        // The pixels as they were at commit time, wherever they have moved.
        const CellRect &s = session.source_rect;
        blit(session.selection_buffer, session.clipboard, s.x1, s.y1, 0, 0, rect_w(s), rect_h(s));
    }
    session.clipboard_rect = r;
    *copied_w = MIN(rect_w(r), session.clipboard->w);
    *copied_h = MIN(rect_h(r), session.clipboard->h);
    return 1;
}

int copy_selection(void) {
    int w, h;
    copy_selected_pixels(&w, &h);
    return 1;
}

// The layer's top-left w x h pixels float at the frame's top-left.
static void float_layer(int w, int h) {
    session.selection_rect = CellRect{0, 0, w - 1, h - 1};
    session.selection_state = SEL_PASTED;
    // Its corner at rest, as an idle tick would record it, so that a paste
    // made while a button is held does not jump on its first drag.
    record_drag_offset();
    BITMAP *frame = current_frame();
    blit(frame, session.selection_buffer, 0, 0, 0, 0, frame->w, frame->h);
    draw_sprite(frame, session.selection_layer, 0, 0);
}

int paste_selection(void) {
    if (!the_document().avatar || !session.clipboard)
        return 1;
    // A stroke going on under the paste would keep changing the picture the
    // pasted pixels float over.
    end_stroke();
    before_change();
    blit(session.clipboard, session.selection_layer, 0, 0, 0, 0, session.clipboard->w,
         session.clipboard->h);
    const CellRect &c = session.clipboard_rect;
    float_layer(c.x2 - c.x1 + 1, c.y2 - c.y1 + 1);
    return 1;
}

void paste_picture(BITMAP *picture) {
    if (!the_document().avatar || !picture)
        return;
    end_stroke();
    before_change();
    int w = MIN(picture->w, session.selection_layer->w);
    int h = MIN(picture->h, session.selection_layer->h);
    clear_bitmap(session.selection_layer);
    blit(picture, session.selection_layer, 0, 0, 0, 0, w, h);
    float_layer(w, h);
}

int select_all(void) {
    if (!the_document().avatar)
        return 1;
    end_stroke();
    drop_selection();
    session.current_tool = TOOL_SELECT;
    BITMAP *frame = current_frame();
    session.selection_rect = CellRect{0, 0, frame->w - 1, frame->h - 1};
    session.source_rect = session.selection_rect;
    session.drag_offset = CellOffset{0, 0};
    blit(frame, session.selection_buffer, 0, 0, 0, 0, frame->w, frame->h);
    session.selection_state = SEL_MADE;
    return 1;
}

int deselect(void) {
    end_stroke();
    drop_selection();
    return 1;
}

void drop_selection(void) {
    if (session.selection_layer)
        clear_bitmap(session.selection_layer);
    session.selection_state = SEL_NONE;
}
