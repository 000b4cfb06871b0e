/*
 * Holds a small first-in, first-out queue of notices; the texts are copied, so the caller's
 * buffers may go, and cut to fit their fields.
 */
#include "document/history_notices.h"

#include <stdio.h>
#include <string.h>

enum { NOTICES_WAITING = 4 };

static HistoryNotice waiting[NOTICES_WAITING];
static int waiting_count;

void set_history_notice(const char *what, const char *reason, const char *outcome) {
    if (waiting_count == NOTICES_WAITING)
        return;
    HistoryNotice *n = &waiting[waiting_count++];
    snprintf(n->what, sizeof(n->what), "%s", what);
    snprintf(n->reason, sizeof(n->reason), "%s", reason);
    snprintf(n->outcome, sizeof(n->outcome), "%s", outcome);
}

int take_history_notice(HistoryNotice *notice) {
    if (!waiting_count)
        return 0;
    *notice = waiting[0];
    // With three waiting, the last two move down one place; with one, 0 bytes move.
    memmove(&waiting[0], &waiting[1], (size_t)(waiting_count - 1) * sizeof(waiting[0]));
    waiting_count--;
    return 1;
}

void clear_history_notices(void) {
    waiting_count = 0;
}
