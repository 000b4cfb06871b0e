// The face shown on the canvas and the tool the buttons draw with: the part
// of the editing state that most of the editing layer reads. The rules for
// changing them (a stroke ends, a selection is let go) are in face_and_tool.
#pragma once

#include <allegro.h>

enum ToolId {
    TOOL_PENCIL = 0,
    TOOL_LINE = 1,
    TOOL_FILL = 2,
    TOOL_RECT = 3,
    TOOL_RECT_FILL = 4,
    TOOL_CLEAR = 5,
    TOOL_ELLIPSE = 6,
    TOOL_ELLIPSE_FILL = 7,
    TOOL_SELECT = 8,
    TOOL_COUNT = 9
};

// The face shown (0..3).
int current_face(void);
// The tool in use (a ToolId).
int current_tool(void);
// The shown face's picture in the open avatar; none while no avatar is open.
BITMAP *current_face_bitmap(void);

// Set as they are, with no rule applied: for the modules that apply them.
void set_current_face(int face);
void set_current_tool(int tool);
