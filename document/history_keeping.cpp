// This editor's own history folder, and keeping the document in it: the slot
// of the state on screen and the state file, so that a crash loses nothing.
#include "document/history_keeping.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "document/avatar.h"
#include "document/history.h"
#include "document/history_chain.h"
#include "document/history_folder.h"
#include "document/history_mirror.h"
#include "document/history_state.h"
#include "platform/monotonic_clock.h"
#include "platform/state_folder.h"
#include "state/session.h"

static StateFolder *app_folder;
static StateFolder *own_folder;
static StateLock *own_lock;
static char own_name[HISTORY_NAME_SIZE];
static char open_failure[STATE_PATH_SIZE + 128];

// What the state file says now, so it is written only when that changes.
static RecoveryState kept;
static int kept_valid;
static uint64_t last_keep_ns;
static uint64_t retry_after_ns;
static int write_problem_told;

StateFolder *own_history_folder(void) {
    return own_folder;
}

StateFolder *history_app_folder(void) {
    return app_folder;
}

const char *own_history_name(void) {
    return own_name;
}

const char *history_folder(void) {
    return own_folder ? state_folder_path(own_folder) : "";
}

const char *undo_slot_file(int slot) {
    static char path[STATE_PATH_SIZE + 64];
    char name[32];
    slot_file_name(slot, name, sizeof(name));
    snprintf(path, sizeof(path), "%s/%s", history_folder(), name);
    return path;
}

void tell_history_write_problem(const char *reason) {
    if (write_problem_told)
        return;
    write_problem_told = 1;
    set_history_notice("Could not write the undo history:", reason,
                       "Undo may not reach every change.");
}

int open_history(void) {
    if (own_folder)
        return 1;
    retry_after_ns = 0;
    kept_valid = 0;
    write_problem_told = 0;
    char notice[STATE_PATH_SIZE + 64];
    if (!app_folder)
        app_folder =
            open_history_app_folder(notice, sizeof(notice), open_failure, sizeof(open_failure));
    if (app_folder && make_history_folder(app_folder, own_name, sizeof(own_name), &own_folder,
                                          &own_lock, open_failure, sizeof(open_failure))) {
        if (notice[0])
            set_history_notice("The usual undo history folder is not safe:", notice,
                               "The history is kept in another folder.");
        open_failure[0] = 0;
        return 1;
    }
    own_name[0] = 0;
    set_history_notice("The undo history is off:", open_failure,
                       "Changes cannot be undone nor recovered after a crash.");
    // Told now, not again at the first edit.
    write_problem_told = 1;
    return 0;
}

void delete_history_files(void) {
    if (!own_folder)
        return;
    remove_history_folder(app_folder, own_name, own_folder, own_lock);
    close_state_folder(app_folder);
    app_folder = NULL;
    own_folder = NULL;
    own_lock = NULL;
    own_name[0] = 0;
    forget_mirror();
    kept_valid = 0;
    // Nobody is left to tell.
    clear_history_notices();
}

int keep_document(char *reason, size_t reason_size) {
    if (mirror_matches(session.undo_top, session.avatar))
        return 1;
    if (!own_folder) {
        snprintf(reason, reason_size, "%s",
                 open_failure[0] ? open_failure : "The history folder is not open.");
        return 0;
    }
    if (!write_history_slot(own_folder, session.undo_top, session.avatar, session.game_palette,
                            reason, reason_size))
        return 0;
    set_mirror(session.undo_top, session.avatar);
    write_problem_told = 0;
    return 1;
}

Avatar *read_own_slot(int slot) {
    if (!own_folder)
        return NULL;
    Avatar *a = read_history_slot(own_folder, slot);
    if (a && !frame_pixels_fit(a)) {
        destroy_avatar(a);
        return NULL;
    }
    return a;
}

void document_read_from_slot(int slot) {
    set_mirror(slot, session.avatar);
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

// one_write: at most one file is written, so no tick holds the editor for
// two writes (input that comes meanwhile is seen late).
static void keep_recoverable(int stroke_going_on, int one_write) {
    if (!session.avatar || !own_folder)
        return;
    uint64_t now = monotonic_now();
    if (now < retry_after_ns)
        return;
    if (!mirror_matches(session.undo_top, session.avatar)) {
        uint64_t wait = (uint64_t)STROKE_KEEP_MS * (MONOTONIC_TICKS_PER_SECOND / 1000);
        if (stroke_going_on && now - last_keep_ns < wait)
            return;
        char reason[512];
        if (!keep_document(reason, sizeof(reason))) {
            tell_history_write_problem(reason);
            // A full disk is not tried again on every tick.
            retry_after_ns = now + 2 * MONOTONIC_TICKS_PER_SECOND;
            return;
        }
        last_keep_ns = now;
        if (one_write)
            return;
    }
    if (state_file_current())
        return;
    static RecoveryState state;
    current_state(&state);
    if (write_recovery_state(own_folder, &state)) {
        kept = state;
        kept_valid = 1;
    } else {
        tell_history_write_problem(strerror(errno));
        retry_after_ns = now + 2 * MONOTONIC_TICKS_PER_SECOND;
    }
}

void keep_history_recoverable(int stroke_going_on) {
    keep_recoverable(stroke_going_on, 1);
}

int history_write_due(void) {
    if (!session.avatar || !own_folder || monotonic_now() < retry_after_ns)
        return 0;
    return !mirror_matches(session.undo_top, session.avatar) || !state_file_current();
}

void keep_recoverable_now(void) {
    keep_recoverable(0, 0);
}

int history_state_kept(void) {
    return state_file_current() && mirror_matches(session.undo_top, session.avatar);
}
