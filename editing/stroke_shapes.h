// The shapes of a stroke's figures: which cells of the face a figure covers.
// Drawn with the library's own lines, boxes, ellipses and flood fill, so a
// figure covers the cells those draw.
#pragma once

#include <allegro.h>

#include "editing/stroke.h"

// Where figures are drawn: cells (the face's size) gets non-zero where they
// cover the face, a picture of the face as it is now; scratch is a picture
// of the face's size for the shapes' own use.
struct Coverage {
    BITMAP *cells;
    BITMAP *face;
    BITMAP *scratch;
    Brush brush; // under the dots and lines
};

// Marks the cells the figure covers.
void cover_figure(const Coverage &c, const Figure &f);
