#include "editing/stroke_pipeline.h"

#include <allegro.h>

#include "document/avatar.h"
#include "editing/brushes.h"
#include "editing/colours.h"
#include "editing/editing_state.h"
#include "editing/modifier_keys.h"
#include "editing/selection.h"
#include "editing/stroke_shapes.h"
#include "editing/stroke_transforms.h"
#include "editing/tool_table.h"
#include "screen/layout.h"

// The cells a tick's figures cover, and the shapes' scratch picture.
static OwnedBitmap coverage;
static OwnedBitmap scratch;

static void open_step(Stroke &s, const ToolRow &row) {
    s.step.reset();
    int press = row.controller->press_step ? row.controller->press_step() : STEP_IF_CHANGED;
    if (press == STEP_NONE)
        return;
    s.step.emplace();
    if (press == STEP_ALWAYS)
        s.step->mark_changed();
}

// 1 on the tick a stroke is set up: a button went down. A second button
// pressed while the first is held begins the stroke anew in its colour.
static int set_up_stroke(Stroke &s, const StrokeSample &p, BITMAP *frame) {
    if (p.pressed & LEFT_BUTTON) {
        s.button = LEFT_BUTTON;
        s.colour = left_colour();
        s.other_colour = right_colour();
    } else if (p.pressed & RIGHT_BUTTON) {
        s.button = RIGHT_BUTTON;
        s.colour = right_colour();
        s.other_colour = left_colour();
    } else {
        return 0;
    }
    s.tool = current_tool();
    const ToolRow &row = tool_row(s.tool);
    open_step(s, row);
    // A paste floating under another tool is let go before that tool draws:
    // grabbing it later would rebuild the frame from the picture before the
    // paste and lose this stroke.
    if (!row.controller->acts && selection_exists())
        drop_selection();
    s.brush = current_brush();
    s.anchor_x = p.x;
    s.anchor_y = p.y;
    blit(frame, s.start.get(), 0, 0, 0, 0, frame->w, frame->h);
    return 1;
}

// Runs the coverage of the figures (those taken back, or those drawn) and
// gives each covered cell its colour.
static void paint_figures(const Stroke &s, const ToolRow &row, BITMAP *frame,
                          const FigureList &figures, int taken_back) {
    Coverage c = {coverage.get(), frame, scratch.get(), s.brush};
    clear_bitmap(c.cells);
    int any = 0;
    for (const Figure &f : figures)
        if (f.taken_back == taken_back) {
            cover_figure(c, f);
            any = 1;
        }
    if (!any)
        return;
    BITMAP *start = s.start.get();
    for (int y = 0; y < frame->h; y++)
        for (int x = 0; x < frame->w; x++) {
            if (!c.cells->line[y][x])
                continue;
            int under = frame->line[y][x];
            int colour = taken_back ? start->line[y][x] : row.ink->colour(s, x, y, under);
            frame->line[y][x] = (unsigned char)colour;
        }
}

static void draw_tick(Stroke &s, const ToolRow &row, BITMAP *frame, CellPoint anchor,
                      CellPoint cell, int starting) {
    static FigureList made, kept, drawn;
    made.clear();
    kept.clear();
    drawn.clear();
    row.controller->figures(s, row.shape, anchor, cell, starting, made);
    row.filter->filter(s, starting, made, kept);
    if (row.transformed)
        transform_figures(kept, frame->w, drawn);
    else
        drawn = kept;
    // Rubber-band shapes are redrawn from the stroke's start every tick.
    if (row.controller->redrawn_from_start)
        blit(s.start.get(), frame, 0, 0, 0, 0, frame->w, frame->h);
    paint_figures(s, row, frame, drawn, 1);
    paint_figures(s, row, frame, drawn, 0);
}

int stroke_tick(const StrokeSample &p) {
    Stroke &s = the_stroke();
    BITMAP *frame = current_face_bitmap();
    int starting = set_up_stroke(s, p, frame);
    const ToolRow &row = tool_row(s.tool);
    CellPoint cell = {canvas_cell_x(p.x), canvas_cell_y(p.y)};
    if (starting)
        s.last = cell;
    CellPoint anchor = {canvas_cell_x(s.anchor_x), canvas_cell_y(s.anchor_y)};
    if (shift_down())
        cell = snap_end_cell(row.snap, anchor, cell);
    // Every tool draws the same again from the same anchor to the same cell.
    int may_change = !row.controller->acts && (starting || !(cell == s.last));
    if (row.controller->acts)
        row.controller->acts(s, p);
    else
        draw_tick(s, row, frame, anchor, cell, starting);
    s.last = cell;
    // Made at the first change, before the history keeps the face again. A
    // rubber band's press draws only its first shape: whether the stroke
    // changes the face is known from its next tick on, or at its end.
    if (s.step && !(starting && row.controller->redrawn_from_start))
        s.step->commit();
    return may_change;
}

int open_stroke_pipeline(void) {
    if (!coverage)
        coverage.reset(create_bitmap(FRAME_W, FRAME_H));
    if (!scratch)
        scratch.reset(create_bitmap(FRAME_W, FRAME_H));
    return coverage && scratch;
}

void close_stroke_pipeline(void) {
    coverage.reset();
    scratch.reset();
}
