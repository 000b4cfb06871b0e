#include "state/session.h"

#include <string.h>

EditorSession session;

void init_session(EditorSession *s) {
    memset(s, 0, sizeof(*s));
    s->current_tool = TOOL_PENCIL;
    s->hover_frame = -1;
    s->hover_color = -1;
    s->hover_tool = -1;
    s->selection_state = SEL_NONE;
}

static unsigned revision = 0;

void note_shown_change(void) {
    revision++;
}

unsigned shown_revision(void) {
    return revision;
}
