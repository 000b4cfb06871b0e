// A stroke goes through parts with one job each, combined per tool by a row
// of the tool table (tool_table.h):
//
//   controller (stroke_controllers.h)  the pointer's path -> figures
//   point filter (point_filters.h)     figures -> figures, some taken back
//   transforms (stroke_transforms.h)   each figure -> it and its reflection
//   shape and brush (stroke_shapes.h,  figures -> the cells they cover
//                    brushes.h)
//   ink (inks.h)                       each covered cell -> its new colour
//
// Each tick of a stroke runs them in that order on the current face. A
// stroke is one undo step, made at its first change; a stroke that changes
// nothing makes none.
#pragma once

#include "editing/stroke.h"

// Sets up the stroke on the tick a button goes down, then runs the current
// tool's row. 1 when the face may have changed: on the tick the stroke began
// and whenever the cell it ends on moved; the select tool's changes are told
// by the selection's state and rectangle.
int stroke_tick(const StrokeSample &pointer);

// The pipeline's own pictures (made with the editing layer's other
// pictures); 0 when memory runs out.
int open_stroke_pipeline(void);
void close_stroke_pipeline(void);
