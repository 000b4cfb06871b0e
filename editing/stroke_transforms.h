// Stroke transforms: what a stroke becomes before it is drawn, outside every
// tool. Mirror drawing makes each stroke two, the second reflected about the
// line between the face's two middle columns.
#pragma once

#include "editing/stroke.h"

int mirror_drawing_on(void);
void set_mirror_drawing(int on);

// Appends to out the figures to draw for in on a face face_w cells wide:
// each figure, and its reflection while mirror drawing is on. The lines,
// boxes, ellipses and floods between reflected cells are the reflections of
// the figures, so a reflected stroke is its mirror image pixel for pixel.
void transform_figures(const FigureList &in, int face_w, FigureList &out);
