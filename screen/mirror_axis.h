// The line mirror drawing reflects about, shown on the canvas while mirror
// drawing is on.
#pragma once

#include <allegro.h>

// Draws the axis between the frame's two middle columns over the canvas of
// bb, for a frame w x h: the last screen column of the left middle cell and
// the first of the right one, in black and white dashes that show over any
// colour.
void draw_mirror_axis(BITMAP *bb, int w, int h);
