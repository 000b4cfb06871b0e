// The onion skin: a faint ghost of another face under the current one on
// the canvas, to keep the four faces aligned. It is only shown: not in the
// file, the frame strip or the magnifier, and never under the eyedropper.
#pragma once

#include <allegro.h>

// The face ghosted while shown_face is shown: the one the user chose, or
// else Normal; while Normal itself is shown, the face shown last before it,
// Happy if none.
int ghosted_face(int shown_face);

// Draws the ghost on the canvas of bb, under shown_face. Where the
// ghosted face has a pixel, every other screen pixel of its block takes the
// pixel's colour, in a checker that runs on across the canvas: a ghost
// block is never one solid colour as a real pixel's block always is.
void draw_onion_skin(BITMAP *bb, int shown_face);
