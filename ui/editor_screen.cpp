/*
 * Copies the editing layer's current state into one ShownEditing value, which both entry points
 * build afresh on each call and hand to the screen code. Nothing is kept here between calls.
 */
#include "ui/editor_screen.h"

#include "editing/canvas_input.h"
#include "editing/colours.h"
#include "editing/editing_state.h"
#include "editing/selection.h"
#include "editing/stroke_transforms.h"
#include "editing/tool_table.h"
#include "screen/render_screen.h"
#include "ui/commands.h"

ShownEditing shown_editing(void) {
    const PointerSample &pointer = pointer_sample();
    const Selection &selected = selection();
    ShownEditing shown = {};
    shown.face = current_face();
    shown.tool = current_tool();
    shown.left_colour = left_colour();
    shown.right_colour = right_colour();
    shown.pointer_x = pointer.x;
    shown.pointer_y = pointer.y;
    shown.hover_face = pointer.hover_face;
    shown.hover_colour = pointer.hover_colour;
    // An index outside 0 to TOOL_COUNT - 1 must not reach the tool table; the name and key text
    // then keep the zeros of the initialiser.
    if (pointer.hover_tool >= 0 && pointer.hover_tool < TOOL_COUNT) {
        shown.hover_tool_name = tool_row(pointer.hover_tool).name;
        tool_key_text(pointer.hover_tool, shown.hover_tool_keys, sizeof(shown.hover_tool_keys));
    }
    shown.mirror_axis = mirror_drawing_on();
    shown.selection_outlined = selected.state != SEL_NONE;
    shown.selection_rect = selected.rect;
    // Borrowed, not owned: the pointer holds only while the selection keeps this layer.
    shown.floating = selected.layer.get();
    return shown;
}

void compose_editor_screen(void) {
    compose_screen(shown_editing());
}

int render_editor_screen(void) {
    return render_screen(shown_editing());
}
