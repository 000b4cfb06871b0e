#include "editing/selection.h"

#include <allegro.h>

#include "document/avatar.h"
#include "editing/editing_state.h"
#include "editing/undo_guard.h"
#include "document/document.h"

static Selection sel;
static EditorClipboard clipboard;

// Ticks of the current drag of a committed selection, counted from the
// press: its pixels are lifted on the second, whichever button drags.
static int drag_ticks;

const Selection &selection(void) {
    return sel;
}

int selection_exists(void) {
    return sel.state != SEL_NONE;
}

const EditorClipboard &editor_clipboard(void) {
    return clipboard;
}

static int rect_w(const CellRect &r) {
    return r.x2 - r.x1 + 1;
}

static int rect_h(const CellRect &r) {
    return r.y2 - r.y1 + 1;
}

// Over one of the selection's cells on the canvas.
static int pointer_inside(const StrokeSample &p) {
    const CellRect &r = sel.rect;
    return p.x >= canvas_block_x(r.x1) && p.x < canvas_block_x(r.x2 + 1) &&
           p.y >= canvas_block_y(r.y1) && p.y < canvas_block_y(r.y2 + 1);
}

// Whole cells the pointer has travelled since the press, truncated toward zero.
static CellOffset pointer_delta(const Stroke &s, const StrokeSample &p) {
    return CellOffset{(p.x - s.anchor_x) / CANVAS_ZOOM, (p.y - s.anchor_y) / CANVAS_ZOOM};
}

static void start_rubber_band(void) {
    clear_bitmap(sel.layer.get());
    sel.state = SEL_RUBBER_BAND;
}

static void follow_rubber_band(const Stroke &s, const StrokeSample &p) {
    int ax = s.anchor_x, sx = p.x;
    int ay = s.anchor_y, sy = p.y;
    sel.rect = CellRect{canvas_cell_x(ax < sx ? ax : sx), canvas_cell_y(ay < sy ? ay : sy),
                        canvas_cell_x(ax < sx ? sx : ax), canvas_cell_y(ay < sy ? sy : ay)};
}

// Takes the selected pixels out of the picture at commit time, leaving a
// hole of colour 0; the layer's (0, 0) stands for the rectangle's top-left
// cell even when that cell lies outside the frame.
static void lift(BITMAP *picture) {
    const CellRect &s = sel.source;
    clear_bitmap(sel.layer.get());
    blit(picture, sel.layer.get(), s.x1, s.y1, 0, 0, rect_w(s), rect_h(s));
    rectfill(picture, s.x1, s.y1, s.x2, s.y2, 0);
}

// The frame is rebuilt from picture every tick, so pixels that the layer
// passes over come back once it moves on.
static void compose_frame(BITMAP *picture) {
    BITMAP *frame = current_face_bitmap();
    blit(picture, frame, 0, 0, 0, 0, frame->w, frame->h);
    draw_sprite(frame, sel.layer.get(), sel.rect.x1, sel.rect.y1);
}

// The offset of a selection whose rectangle at rest is r, limited so that
// at least one of its cells stays on the frame, where it can be grabbed again.
static CellOffset keep_on_frame(const CellRect &r, int dx, int dy) {
    BITMAP *frame = current_face_bitmap();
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

static void move_committed(const Stroke &s, const StrokeSample &p) {
    const CellRect &from = sel.source;
    CellOffset d = pointer_delta(s, p);
    CellOffset o = keep_on_frame(from, sel.drag_offset.dx + d.dx, sel.drag_offset.dy + d.dy);
    sel.rect = CellRect{from.x1 + o.dx, from.y1 + o.dy, from.x2 + o.dx, from.y2 + o.dy};
    compose_frame(s.start.get());
}

// A pasted selection keeps its own extent; only its corner at rest comes
// from source and drag_offset.
static void move_pasted(const Stroke &s, const StrokeSample &p) {
    CellRect &r = sel.rect;
    CellOffset d = pointer_delta(s, p);
    int w = r.x2 - r.x1, h = r.y2 - r.y1;
    int sx = sel.source.x1, sy = sel.source.y1;
    CellOffset o = keep_on_frame(CellRect{sx, sy, sx + w, sy + h}, sel.drag_offset.dx + d.dx,
                                 sel.drag_offset.dy + d.dy);
    int x1 = sx + o.dx, y1 = sy + o.dy;
    r = CellRect{x1, y1, x1 + w, y1 + h};
    compose_frame(sel.buffer.get());
}

// A press on a selection made or moved grabs it; elsewhere a new band begins.
static void press_on_committed(Stroke &s, const StrokeSample &p) {
    if (pointer_inside(p)) {
        BITMAP *start = s.start.get();
        blit(sel.buffer.get(), start, 0, 0, 0, 0, start->w, start->h);
        sel.state = SEL_DRAGGING;
        drag_ticks = 1;
    } else {
        // The new rectangle follows from the next tick on.
        start_rubber_band();
    }
}

void selection_tool_tick(Stroke &s, const StrokeSample &p) {
    switch (sel.state) {
    case SEL_NONE:
        start_rubber_band();
        follow_rubber_band(s, p);
        break;
    case SEL_RUBBER_BAND:
        follow_rubber_band(s, p);
        break;
    case SEL_MADE:
    case SEL_MOVED:
        press_on_committed(s, p);
        break;
    case SEL_DRAGGING:
        drag_ticks++;
        if (drag_ticks == 2)
            lift(s.start.get());
        move_committed(s, p);
        break;
    case SEL_PASTED:
        if (pointer_inside(p))
            sel.state = SEL_PASTE_DRAGGING;
        else
            start_rubber_band();
        break;
    case SEL_PASTE_DRAGGING:
        // Every press, wherever it is, drags the pasted selection further.
        move_pasted(s, p);
        break;
    default:
        break;
    }
}

int selection_press_step(void) {
    return sel.state == SEL_MADE ? STEP_ALWAYS : STEP_NONE;
}

static void record_drag_offset(void) {
    sel.drag_offset = CellOffset{sel.rect.x1 - sel.source.x1, sel.rect.y1 - sel.source.y1};
}

void selection_release_tick(void) {
    switch (sel.state) {
    case SEL_RUBBER_BAND: {
        const CellRect &r = sel.rect;
        // At least three cells across in one direction.
        if (r.x2 - r.x1 >= 2 || r.y2 - r.y1 >= 2) {
            sel.source = r;
            sel.drag_offset = CellOffset{0, 0};
            BITMAP *frame = current_face_bitmap();
            blit(frame, sel.buffer.get(), 0, 0, 0, 0, frame->w, frame->h);
            sel.state = SEL_MADE;
        } else {
            sel.state = SEL_NONE;
        }
        break;
    }
    case SEL_DRAGGING:
        record_drag_offset();
        sel.state = SEL_MOVED;
        break;
    case SEL_PASTED:
    case SEL_PASTE_DRAGGING:
        record_drag_offset();
        break;
    default:
        break;
    }
}

static int clipboard_ready(void) {
    if (!clipboard.picture)
        clipboard.picture.reset(create_bitmap(FRAME_W, FRAME_H));
    return clipboard.picture != nullptr;
}

int copy_selected_pixels(int *copied_w, int *copied_h) {
    if (!the_document().avatar || current_tool() != TOOL_SELECT || sel.state < SEL_MADE)
        return 0;
    if (!clipboard_ready())
        return 0;
    BITMAP *copy = clipboard.picture.get();
    clear_bitmap(copy);
    const CellRect &r = sel.rect;
    if (sel.state == SEL_PASTED || sel.state == SEL_PASTE_DRAGGING) {
        // A pasted selection has no rectangle of its own in the picture:
        // its pixels are the floating layer.
        blit(sel.layer.get(), copy, 0, 0, 0, 0, rect_w(r), rect_h(r));
    } else {
        // The pixels as they were at commit time, wherever they have moved.
        const CellRect &s = sel.source;
        blit(sel.buffer.get(), copy, s.x1, s.y1, 0, 0, rect_w(s), rect_h(s));
    }
    clipboard.rect = r;
    *copied_w = MIN(rect_w(r), copy->w);
    *copied_h = MIN(rect_h(r), copy->h);
    return 1;
}

int copy_selection(void) {
    int w, h;
    copy_selected_pixels(&w, &h);
    return 1;
}

// The layer's top-left w x h pixels float at the frame's top-left.
static void float_layer(int w, int h) {
    sel.rect = CellRect{0, 0, w - 1, h - 1};
    sel.state = SEL_PASTED;
    // Its corner at rest, as an idle tick would record it, so that a paste
    // made while a button is held does not jump on its first drag.
    record_drag_offset();
    BITMAP *frame = current_face_bitmap();
    blit(frame, sel.buffer.get(), 0, 0, 0, 0, frame->w, frame->h);
    draw_sprite(frame, sel.layer.get(), 0, 0);
}

int paste_selection(void) {
    BITMAP *copy = clipboard.picture.get();
    if (!the_document().avatar || !copy)
        return 1;
    // A stroke going on under the paste would keep changing the picture the
    // pasted pixels float over.
    end_stroke();
    // Its moves undo with it.
    UndoGuard step;
    step.mark_changed();
    blit(copy, sel.layer.get(), 0, 0, 0, 0, copy->w, copy->h);
    const CellRect &c = clipboard.rect;
    float_layer(c.x2 - c.x1 + 1, c.y2 - c.y1 + 1);
    return 1;
}

void paste_picture(BITMAP *picture) {
    if (!the_document().avatar || !picture)
        return;
    end_stroke();
    UndoGuard step;
    step.mark_changed();
    BITMAP *layer = sel.layer.get();
    int w = MIN(picture->w, layer->w);
    int h = MIN(picture->h, layer->h);
    clear_bitmap(layer);
    blit(picture, layer, 0, 0, 0, 0, w, h);
    float_layer(w, h);
}

int select_all(void) {
    if (!the_document().avatar)
        return 1;
    end_stroke();
    drop_selection();
    set_current_tool(TOOL_SELECT);
    BITMAP *frame = current_face_bitmap();
    sel.rect = CellRect{0, 0, frame->w - 1, frame->h - 1};
    sel.source = sel.rect;
    sel.drag_offset = CellOffset{0, 0};
    blit(frame, sel.buffer.get(), 0, 0, 0, 0, frame->w, frame->h);
    sel.state = SEL_MADE;
    return 1;
}

int deselect(void) {
    end_stroke();
    drop_selection();
    return 1;
}

void drop_selection(void) {
    if (sel.layer)
        clear_bitmap(sel.layer.get());
    sel.state = SEL_NONE;
}

int open_selection(void) {
    if (!sel.layer)
        sel.layer.reset(create_bitmap(FRAME_W, FRAME_H));
    if (!sel.buffer)
        sel.buffer.reset(create_bitmap(FRAME_W, FRAME_H));
    if (!sel.layer || !sel.buffer)
        return 0;
    clear_bitmap(sel.layer.get());
    clear_bitmap(sel.buffer.get());
    return 1;
}

void close_selection(void) {
    forget_selection();
    sel.drag_offset = CellOffset{0, 0};
    sel.layer.reset();
    sel.buffer.reset();
    clipboard.picture.reset();
    clipboard.rect = CellRect{0, 0, 0, 0};
    drag_ticks = 0;
}

void forget_selection(void) {
    sel.state = SEL_NONE;
    sel.rect = CellRect{0, 0, 0, 0};
    sel.source = CellRect{0, 0, 0, 0};
}
