/*
 * Keeps the shown face and the current tool in two statics, stored without a range check.
 */
#include "editing/editing_state.h"

#include "document/avatar.h"
#include "document/document.h"

static int face = 0;
static int tool = TOOL_PENCIL;

int current_face(void) {
    return face;
}

int current_tool(void) {
    return tool;
}

BITMAP *current_face_bitmap(void) {
    // face indexes frames directly, so it must already be in range.
    return the_document().avatar ? the_document().avatar->frames[face] : NULL;
}

void set_current_face(int f) {
    face = f;
}

void set_current_tool(int t) {
    tool = t;
}
