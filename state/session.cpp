/*
 * Holds the editor's shared state and counts noted changes.
 */
#include "state/session.h"

#include <string.h>

EditorSession session;

void init_session(EditorSession *s) {
    memset(s, 0, sizeof(*s));
    // Zero would name a real face, so -1 means none.
    s->previous_frame = -1;
    s->ghost_choice = GHOST_AUTOMATIC;
}

static unsigned revision = 0;

void note_shown_change(void) {
    revision++;
}

unsigned shown_revision(void) {
    return revision;
}
