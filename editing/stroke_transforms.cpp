/*
 * Passes a stroke's figures on, each followed by its left-right reflection while the mirror switch
 * is on.
 */
#include "editing/stroke_transforms.h"

static int mirror_on = 0;

int mirror_drawing_on(void) {
    return mirror_on;
}

void set_mirror_drawing(int on) {
    mirror_on = on;
}

static Figure reflected(const Figure &f, int face_w) {
    Figure r = f;
    // On a face 10 cells wide, column 2 becomes 7.
    r.a.x = face_w - 1 - f.a.x;
    r.b.x = face_w - 1 - f.b.x;
    return r;
}

void transform_figures(const FigureList &in, int face_w, FigureList &out) {
    for (const Figure &f : in) {
        out.push_back(f);
        if (mirror_on)
            out.push_back(reflected(f, face_w));
    }
}
