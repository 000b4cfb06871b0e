#include "editing/transforms.h"

#include <allegro.h>

#include "document/avatar.h"
#include "editing/editing_state.h"
#include "editing/selection.h"
#include "editing/stroke.h"
#include "editing/undo_guard.h"
#include "document/document.h"

typedef void (*DrawTransformed)(BITMAP *frame, BITMAP *source);

// The frame is cleared to 0 and the source drawn masked onto it, which gives
// an exact copy of every pixel that lands inside the frame.
static int transform_frame(DrawTransformed draw) {
    if (!the_document().avatar)
        return 1;
    end_stroke();
    UndoGuard step;
    // A floating selection would later rebuild the frame from the picture
    // before this change; whatever it drew stays and is transformed.
    if (selection_exists())
        drop_selection();
    BITMAP *frame = current_face_bitmap();
    // The stroke's start picture is free while no stroke goes on.
    BITMAP *source = the_stroke().start.get();
    blit(frame, source, 0, 0, 0, 0, frame->w, frame->h);
    clear_bitmap(frame);
    draw(frame, source);
    return 1;
}

static void draw_shifted_left(BITMAP *frame, BITMAP *source) {
    draw_sprite(frame, source, -1, 0);
    draw_sprite(frame, source, frame->w - 1, 0);
}

static void draw_shifted_right(BITMAP *frame, BITMAP *source) {
    draw_sprite(frame, source, 1, 0);
    draw_sprite(frame, source, 1 - frame->w, 0);
}

static void draw_shifted_up(BITMAP *frame, BITMAP *source) {
    draw_sprite(frame, source, 0, -1);
    draw_sprite(frame, source, 0, frame->h - 1);
}

static void draw_shifted_down(BITMAP *frame, BITMAP *source) {
    draw_sprite(frame, source, 0, 1);
    draw_sprite(frame, source, 0, 1 - frame->h);
}

// A quarter turn (64 of 256 units, positive clockwise on screen) about the
// centre point; the source's outer three columns fall beyond the frame.
static void draw_turned(BITMAP *frame, BITMAP *source, fixed angle) {
    pivot_sprite(frame, source, frame->w / 2, frame->h / 2, source->w / 2, source->h / 2, angle);
}

static void draw_turned_clockwise(BITMAP *frame, BITMAP *source) {
    draw_turned(frame, source, itofix(64));
}

static void draw_turned_counter_clockwise(BITMAP *frame, BITMAP *source) {
    // Negated after the conversion: itofix shifts, and a negative value
    // must not be shifted.
    draw_turned(frame, source, -itofix(64));
}

static void draw_mirrored(BITMAP *frame, BITMAP *source) {
    draw_sprite_h_flip(frame, source, 0, 0);
}

static void draw_flipped(BITMAP *frame, BITMAP *source) {
    draw_sprite_v_flip(frame, source, 0, 0);
}

int shift_frame_left(void) {
    return transform_frame(draw_shifted_left);
}

int shift_frame_right(void) {
    return transform_frame(draw_shifted_right);
}

int shift_frame_up(void) {
    return transform_frame(draw_shifted_up);
}

int shift_frame_down(void) {
    return transform_frame(draw_shifted_down);
}

int turn_frame_clockwise(void) {
    return transform_frame(draw_turned_clockwise);
}

int turn_frame_counter_clockwise(void) {
    return transform_frame(draw_turned_counter_clockwise);
}

int mirror_frame(void) {
    return transform_frame(draw_mirrored);
}

int flip_frame(void) {
    return transform_frame(draw_flipped);
}
