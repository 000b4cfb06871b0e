/*
 * Counts noted changes; unsigned overflow wraps to zero, still a different value.
 */
#include "state/shown_changes.h"

static unsigned revision = 0;

void note_shown_change(void) {
    revision++;
}

unsigned shown_revision(void) {
    return revision;
}
