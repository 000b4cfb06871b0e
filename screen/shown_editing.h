// What the window shows of the editing state. The layer above gathers it
// when a frame is composed and hands it to the screen, which reads nothing
// of the editing layer's own.
#pragma once

#include <allegro.h>

#include "screen/layout.h"

struct ShownEditing {
    int face;         // on the canvas and marked in the frame strip
    int tool;         // the tool bar's pressed button
    int left_colour;  // the swatches and the palette's marks
    int right_colour; //
    int pointer_x;    // window position of the pointer's last sample: the
    int pointer_y;    // loupe and the status line follow its cell
    int hover_face;   // the frame strip's cell under the pointer; -1 none
    int hover_colour; // the colour under the pointer; -1 none
    // The tool under the pointer as the status line names it, lines split
    // by '\n', and the keys that choose it ("" none); no name: no tool.
    const char *hover_tool_name;
    char hover_tool_keys[48];
    int mirror_axis;        // mirror drawing is on
    int selection_outlined; // a selection exists
    CellRect selection_rect;
    // Pixels floating over the face, their (0, 0) at the selection's
    // corner, colour 0 see-through; none: nothing floats.
    BITMAP *floating;
};
