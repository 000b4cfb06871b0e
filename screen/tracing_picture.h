// The tracing picture: a picture shown faintly behind the canvas, fitted to
// the frame, for drawing over. It is only shown: never part of the avatar.
#pragma once

#include <allegro.h>

// Makes the tracing picture from picture (game palette indices, 0
// see-through), which the caller keeps: scaled to fit the canvas with its
// shape kept, centred, and blended with the see-through pattern. Replaces
// the one shown before. 0 when there is no memory for it; then the earlier
// one stays.
int set_tracing_picture(BITMAP *picture);
// The tracing picture is no longer shown and its memory is given back.
void remove_tracing_picture(void);

// Where the fitted picture lies on the canvas, in canvas pixels from its
// top-left corner, inclusive corners.
struct FittedArea {
    int x1, y1, x2, y2;
};
FittedArea fit_to_canvas(int picture_w, int picture_h);

// How much of the picture shows through the blend, from 0 to 255.
enum { TRACING_SOLIDITY = 112 };
