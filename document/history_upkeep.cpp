// Keeping the document recoverable as it changes: the state file that names
// the undo chain and the document's slot, written a file a tick, so that a
// crash loses nothing. The state file always goes first: it names a new
// step's slot before anything is written there (the slot's old file went
// when the step took it), so every picture in the folder is one the state
// file accounts for, and a crash between the two offers the step before.
#include "document/history_upkeep.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "document/history.h"
#include "document/history_chain.h"
#include "document/history_folder.h"
#include "document/history_keeping.h"
#include "document/history_mirror.h"
#include "document/history_state.h"
#include "platform/error_text.h"
#include "platform/monotonic_clock.h"
#include "state/session.h"

// What the state file says now, so it is written only when that changes,
// for the folder of that generation.
static RecoveryState kept;
static int kept_valid;
static uint64_t last_keep_ns;
static uint64_t retry_after_ns;
static unsigned kept_generation;

// A folder opened anew starts with nothing kept and nothing to wait for.
static void follow_folder(void) {
    if (kept_generation == own_history_generation())
        return;
    kept_generation = own_history_generation();
    kept_valid = 0;
    retry_after_ns = 0;
}

static void current_state(RecoveryState *state) {
    state->length = history_chain(state->chain);
    state->current = session.undo_count;
    state->change_count = session.change_count;
    state->modified = session.modified;
    state->stamp = session.avatar_stamp;
    snprintf(state->path, sizeof(state->path), "%s", session.avatar_path);
}

// Whether the state file still says what the session holds; checked every
// tick, so without copying the path.
static int state_file_current(void) {
    follow_folder();
    if (!kept_valid)
        return 0;
    static int chain[HISTORY_SLOTS];
    int length = history_chain(chain);
    const FileStamp &a = kept.stamp, &b = session.avatar_stamp;
    return kept.length == length && memcmp(kept.chain, chain, (size_t)length * sizeof(int)) == 0 &&
           kept.current == session.undo_count && kept.change_count == session.change_count &&
           kept.modified == session.modified && a.known == b.known && a.size == b.size &&
           a.mtime_ns == b.mtime_ns && a.checksum == b.checksum &&
           strcmp(kept.path, session.avatar_path) == 0;
}

// Writes the state file as the session holds it; on failure tells and waits
// before trying again. 1 when written.
static int write_state_now(uint64_t now) {
    static RecoveryState state;
    current_state(&state);
    if (write_recovery_state(own_history_folder(), &state)) {
        kept = state;
        kept_valid = 1;
        return 1;
    }
    tell_history_write_problem(error_text(errno));
    // A full disk is not tried again on every tick.
    retry_after_ns = now + 2 * MONOTONIC_TICKS_PER_SECOND;
    return 0;
}

// one_write: at most one file is written, so no tick holds the editor for
// two writes (input that comes meanwhile is seen late).
static void keep_recoverable(int stroke_going_on, int one_write) {
    follow_folder();
    if (!session.avatar || !own_history_folder())
        return;
    uint64_t now = monotonic_now();
    if (now < retry_after_ns)
        return;
    if (!state_file_current() && (!write_state_now(now) || one_write))
        return;
    if (mirror_matches(session.undo_top, session.avatar))
        return;
    uint64_t wait = (uint64_t)STROKE_KEEP_MS * (MONOTONIC_TICKS_PER_SECOND / 1000);
    if (stroke_going_on && now - last_keep_ns < wait)
        return;
    char reason[512];
    if (!keep_document(reason, sizeof(reason))) {
        tell_history_write_problem(reason);
        retry_after_ns = now + 2 * MONOTONIC_TICKS_PER_SECOND;
        return;
    }
    last_keep_ns = now;
}

int keep_state_file(void) {
    follow_folder();
    if (!session.avatar || !own_history_folder())
        return 0;
    return state_file_current() || write_state_now(monotonic_now());
}

void keep_history_recoverable(int stroke_going_on) {
    keep_recoverable(stroke_going_on, 1);
}

int history_write_due(void) {
    follow_folder();
    if (!session.avatar || !own_history_folder() || monotonic_now() < retry_after_ns)
        return 0;
    return !mirror_matches(session.undo_top, session.avatar) || !state_file_current();
}

void keep_recoverable_now(void) {
    keep_recoverable(0, 0);
}

int history_state_kept(void) {
    return state_file_current() && mirror_matches(session.undo_top, session.avatar);
}

void end_history_unasked(void) {
    if (session.avatar && session.modified && own_history_folder()) {
        keep_recoverable_now();
        leave_history_folder();
    } else {
        delete_history_files();
    }
}
