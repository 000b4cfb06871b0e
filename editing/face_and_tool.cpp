#include "editing/face_and_tool.h"

#include "document/avatar.h"
#include "editing/editing_state.h"
#include "editing/selection.h"
#include "editing/stroke.h"
#include "document/document.h"
#include "screen/view.h"

void show_face(int frame) {
    if (frame < 0 || frame >= FRAME_COUNT)
        return;
    // A stroke goes on drawing from its start picture, which holds the other face.
    end_stroke();
    if (frame != current_face())
        the_view().previous_frame = current_face();
    set_current_face(frame);
    drop_selection();
}

int show_face_command(int frame) {
    if (the_document().avatar)
        show_face(frame);
    return 1;
}

int show_previous_face(void) {
    return show_face_command((current_face() + FRAME_COUNT - 1) % FRAME_COUNT);
}

int show_next_face(void) {
    return show_face_command((current_face() + 1) % FRAME_COUNT);
}

void choose_tool(int tool) {
    if (tool < 0 || tool >= TOOL_COUNT)
        return;
    if (current_tool() == TOOL_SELECT && tool != TOOL_SELECT)
        drop_selection();
    set_current_tool(tool);
}

int choose_tool_command(int tool) {
    // A rubber band half drawn would go on as another shape.
    end_stroke();
    choose_tool(tool);
    return 1;
}
