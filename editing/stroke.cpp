#include "editing/stroke.h"

#include "document/avatar.h"

static Stroke stroke;
static int under_way = 0;

Stroke &the_stroke(void) {
    return stroke;
}

int stroke_under_way(void) {
    return under_way;
}

void begin_stroke(void) {
    under_way = 1;
}

void end_stroke(void) {
    // A stroke only starts on a press, so the held button stays idle.
    under_way = 0;
    stroke.step.reset();
}

int open_stroke(void) {
    if (!stroke.start)
        stroke.start.reset(create_bitmap(FRAME_W, FRAME_H));
    return stroke.start != nullptr;
}

void close_stroke(void) {
    end_stroke();
    stroke.start.reset();
    stroke.colour = stroke.other_colour = 0;
}
