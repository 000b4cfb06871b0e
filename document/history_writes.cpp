// The state file always goes first: it names a new step's slot before
// anything is written there (the slot's old file went when the step took
// it), so every picture in the folder is one the state file accounts for,
// and a crash between the two offers the step before.
#include "document/history_writes.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "document/avatar.h"
#include "document/document.h"
#include "document/history_notices.h"
#include "document/history_record.h"
#include "platform/error_text.h"
#include "platform/monotonic_clock.h"
#include "platform/state_folder.h"

void tell_history_write_problem(const char *reason) {
    OwnFolder &f = the_history().folder;
    if (f.write_problem_told)
        return;
    f.write_problem_told = 1;
    set_history_notice("Could not write the undo history:", reason,
                       "Undo may not reach every change.");
}

// What the state file is to say now.
static void current_state(const History &h, RecoveryState *state) {
    const UndoChain &c = h.chain;
    memcpy(state->chain, c.slots, (size_t)c.length * sizeof(c.slots[0]));
    state->length = c.length;
    state->current = c.current;
    state->change_count = c.change_count;
    state->modified = c.change_count != 0;
    state->stamp = the_document().stamp;
    snprintf(state->path, sizeof(state->path), "%s", the_document().path);
}

static int same_stamp(const FileStamp &a, const FileStamp &b) {
    return a.known == b.known && a.size == b.size && a.mtime_ns == b.mtime_ns &&
           a.checksum == b.checksum;
}

// Checked every tick, so without copying the path.
int state_file_current(void) {
    const History &h = the_history();
    const RecoveryState &kept = h.kept.state_file;
    const UndoChain &c = h.chain;
    if (!h.kept.state_file_known)
        return 0;
    return kept.length == c.length &&
           memcmp(kept.chain, c.slots, (size_t)c.length * sizeof(int)) == 0 &&
           kept.current == c.current && kept.change_count == c.change_count &&
           kept.modified == (c.change_count != 0) && same_stamp(kept.stamp, the_document().stamp) &&
           strcmp(kept.path, the_document().path) == 0;
}

// Writes the state file as the history holds it; on failure tells and
// waits before trying again. 1 when written.
static int write_state_now(History *h) {
    static RecoveryState state;
    current_state(*h, &state);
    if (write_recovery_state(h->folder.own, &state)) {
        h->kept.state_file = state;
        h->kept.state_file_known = 1;
        return 1;
    }
    tell_history_write_problem(error_text(errno));
    // A full disk is not tried again on every tick.
    h->kept.retry_after_ns = monotonic_now() + 2 * MONOTONIC_TICKS_PER_SECOND;
    return 0;
}

int keep_state_file(void) {
    History &h = the_history();
    if (!the_document().avatar || !h.folder.own)
        return 0;
    return state_file_current() || write_state_now(&h);
}

int document_kept(void) {
    const History &h = the_history();
    return mirror_matches(&h.kept.slot, slot_on_screen(&h), the_document().avatar);
}

int keep_document(char *reason, size_t reason_size) {
    History &h = the_history();
    if (document_kept())
        return 1;
    if (!h.folder.own) {
        const char *failure = h.folder.open_failure;
        snprintf(reason, reason_size, "%s",
                 failure[0] ? failure : "The history folder is not open.");
        return 0;
    }
    // The state file names the slot first. Should it fail (told), the slot
    // is written all the same: Undo needs it.
    keep_state_file();
    int slot = slot_on_screen(&h);
    if (!write_history_slot(h.folder.own, slot, the_document().avatar, game_palette(), reason,
                            reason_size))
        return 0;
    set_mirror(&h.kept.slot, slot, the_document().avatar);
    h.folder.write_problem_told = 0;
    return 1;
}

Avatar *read_own_slot(int slot) {
    StateFolder *own = the_history().folder.own;
    if (!own)
        return NULL;
    Avatar *a = read_history_slot(own, slot);
    if (a && !frame_pixels_fit(a)) {
        destroy_avatar(a);
        return NULL;
    }
    return a;
}

void document_read_from_slot(int slot) {
    set_mirror(&the_history().kept.slot, slot, the_document().avatar);
}

void forget_slot(int slot) {
    History &h = the_history();
    if (h.folder.own)
        remove_history_slot(h.folder.own, slot);
    forget_mirror_of(&h.kept.slot, slot);
}
