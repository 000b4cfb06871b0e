/*
 * Decides at each call whether the state file or the document's slot needs writing, and holds off
 * for a while after a failed slot write. The state file comes first, and the slot is reached only
 * when that file is current or has just been written.
 */
#include "document/history_tick_writes.h"

#include "document/document.h"
#include "document/history.h"
#include "document/history_own_folder.h"
#include "document/history_record.h"
#include "document/history_writes.h"
#include "platform/monotonic_clock.h"

// one_write: at most one file is written, so no tick holds the editor for
// two writes (input that comes meanwhile is seen late).
static void keep_recoverable(int stroke_going_on, int one_write) {
    History &h = the_history();
    KeptFiles &kept = h.kept;
    if (!the_document().avatar || !h.folder.own)
        return;
    uint64_t now = monotonic_now();
    if (now < kept.retry_after_ns)
        return;
    // A failed state write ends the call, so the slot is not written ahead of it. With one_write a
    // successful one ends it too, and the slot waits for a later call.
    if (!state_file_current() && (!keep_state_file() || one_write))
        return;
    if (document_kept())
        return;
    // Milliseconds turned into clock ticks; during a stroke, slot writes are at least this far
    // apart.
    uint64_t wait = (uint64_t)STROKE_KEEP_MS * (MONOTONIC_TICKS_PER_SECOND / 1000);
    if (stroke_going_on && now - kept.last_slot_write_ns < wait)
        return;
    char reason[512];
    if (!keep_document(reason, sizeof(reason))) {
        tell_history_write_problem(reason);
        kept.retry_after_ns = now + 2 * MONOTONIC_TICKS_PER_SECOND;
        return;
    }
    kept.last_slot_write_ns = now;
}

void keep_history_recoverable(int stroke_going_on) {
    keep_recoverable(stroke_going_on, 1);
}

int history_write_due(void) {
    const History &h = the_history();
    // The stroke wait is not looked at here, so this can be 1 while a stroke still delays the
    // slot.
    if (!the_document().avatar || !h.folder.own || monotonic_now() < h.kept.retry_after_ns)
        return 0;
    return !document_kept() || !state_file_current();
}

void keep_recoverable_now(void) {
    keep_recoverable(0, 0);
}

int history_state_kept(void) {
    return state_file_current() && document_kept();
}

void end_history_unasked(void) {
    if (the_document().avatar && document_modified() && the_history().folder.own) {
        keep_recoverable_now();
        leave_history_folder();
    } else {
        delete_history_files();
    }
}
