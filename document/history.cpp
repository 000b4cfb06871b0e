#include "document/history.h"
#include "document/window_title.h"

#include <allegro.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "state/session.h"
#include "document/avatar.h"
#include "document/history_folder.h"
#include "platform/file_lock.h"
#include "platform/monotonic_clock.h"

// The history is a chain of slot files in time order: undo steps, the state
// on screen (session.undo_top names its slot), then the steps Redo brings
// back. undo_count and redo_available count the two ends.
static int chain[HISTORY_SLOTS];
static int chain_length = 1;

static char folder[HISTORY_PATH_SIZE];
static FileLock *folder_lock;
static char open_failure[256];

// The pixels last written to or read from the slot mirror_slot: when the
// document still holds them, that slot already keeps it.
static unsigned char mirror[FRAME_COUNT * FRAME_H * FRAME_W];
static int mirror_slot = -1;

// What the state file says now, so it is written only when that changes.
static int kept_slot = -1;
static int kept_modified = -1;
static char kept_path[PATH_SIZE];
static uint64_t last_keep_ns;
static uint64_t retry_after_ns;

static HistoryNotice pending;
static int notice_pending;
// Told once until a write succeeds again.
static int write_problem_told;
static int unreadable_told;
static int changed_frame = -1;

static void set_notice(const char *what, const char *reason, const char *outcome) {
    snprintf(pending.what, sizeof(pending.what), "%s", what);
    snprintf(pending.reason, sizeof(pending.reason), "%s", reason);
    snprintf(pending.outcome, sizeof(pending.outcome), "%s", outcome);
    notice_pending = 1;
}

int take_history_notice(HistoryNotice *notice) {
    if (!notice_pending)
        return 0;
    *notice = pending;
    notice_pending = 0;
    return 1;
}

const char *history_folder(void) {
    return folder;
}

const char *undo_slot_file(int slot) {
    static char path[HISTORY_PATH_SIZE + 16];
    history_slot_path(folder, slot, path, sizeof(path));
    return path;
}

int open_history(void) {
    if (folder_lock)
        return 1;
    char reason[256];
    if (!make_history_folder(folder, sizeof(folder), &folder_lock, reason, sizeof(reason))) {
        folder[0] = 0;
        snprintf(open_failure, sizeof(open_failure), "%s", reason);
        return 0;
    }
    open_failure[0] = 0;
    return 1;
}

void delete_history_files(void) {
    if (!folder_lock)
        return;
    remove_history_folder(folder, folder_lock);
    folder_lock = NULL;
    folder[0] = 0;
    mirror_slot = -1;
    kept_slot = -1;
}

static int frame_pixels_fit(const Avatar *a) {
    for (int i = 0; i < FRAME_COUNT; i++) {
        BITMAP *f = a->frames[i];
        if (!f || f->w != FRAME_W || f->h != FRAME_H || bitmap_color_depth(f) != 8)
            return 0;
    }
    return 1;
}

static int document_matches_mirror(void) {
    if (mirror_slot != session.undo_top || !session.avatar || !frame_pixels_fit(session.avatar))
        return 0;
    const unsigned char *m = mirror;
    for (int i = 0; i < FRAME_COUNT; i++) {
        for (int y = 0; y < FRAME_H; y++, m += FRAME_W)
            if (memcmp(session.avatar->frames[i]->line[y], m, FRAME_W) != 0)
                return 0;
    }
    return 1;
}

static void set_mirror(int slot) {
    mirror_slot = -1;
    if (!frame_pixels_fit(session.avatar))
        return;
    unsigned char *m = mirror;
    for (int i = 0; i < FRAME_COUNT; i++) {
        for (int y = 0; y < FRAME_H; y++, m += FRAME_W)
            memcpy(m, session.avatar->frames[i]->line[y], FRAME_W);
    }
    mirror_slot = slot;
}

// Writes the document into the slot of the state on screen unless it is
// kept there already. 1 when the slot holds it; otherwise *reason says why.
static int keep_current(const char **reason) {
    if (document_matches_mirror())
        return 1;
    if (!folder_lock) {
        *reason = open_failure[0] ? open_failure : "The history folder is not open.";
        return 0;
    }
    errno = 0;
    if (!save_avatar(session.avatar, session.game_palette, undo_slot_file(session.undo_top))) {
        *reason = errno ? strerror(errno) : "The file could not be written.";
        return 0;
    }
    set_mirror(session.undo_top);
    write_problem_told = 0;
    return 1;
}

static void tell_write_problem(const char *reason) {
    if (write_problem_told)
        return;
    write_problem_told = 1;
    set_notice("Could not write the undo history:", reason, "Undo may not reach every change.");
}

static void count_chain(int current) {
    session.undo_top = chain[current];
    session.undo_count = current;
    session.redo_available = chain_length - 1 - current;
}

// Position of the state on screen in the chain.
static int current_position(void) {
    return session.undo_count;
}

static void drop_position(int position) {
    int current = current_position();
    memmove(&chain[position], &chain[position + 1],
            (chain_length - position - 1) * sizeof(chain[0]));
    chain_length--;
    count_chain(position < current ? current - 1 : current);
}

static int slot_in_use(int slot) {
    for (int i = 0; i < chain_length; i++)
        if (chain[i] == slot)
            return 1;
    return 0;
}

int push_undo_snapshot(void) {
    int current = current_position();
    // A new change ends the way forward.
    chain_length = current + 1;
    count_chain(current);
    const char *reason = "";
    if (!keep_current(&reason)) {
        tell_write_problem(reason);
        return 0;
    }
    int slot;
    if (chain_length == HISTORY_SLOTS) {
        // Eight steps held: the oldest goes and its slot takes the new state.
        slot = chain[0];
        memmove(&chain[0], &chain[1], (HISTORY_SLOTS - 1) * sizeof(chain[0]));
        chain_length--;
    } else {
        slot = 0;
        while (slot_in_use(slot))
            slot++;
    }
    chain[chain_length++] = slot;
    count_chain(chain_length - 1);
    return 1;
}

void before_change(void) {
    push_undo_snapshot();
    session.modified = 1;
    session.change_count++;
    update_window_title();
}

// The only frame in which two avatars differ, or -1.
static int only_changed_frame(const Avatar *a, const Avatar *b) {
    int found = -1;
    for (int i = 0; i < FRAME_COUNT; i++) {
        BITMAP *fa = a->frames[i], *fb = b->frames[i];
        int same = fa->w == fb->w && fa->h == fb->h;
        for (int y = 0; same && y < fa->h; y++)
            same = memcmp(fa->line[y], fb->line[y], fa->w) == 0;
        if (same)
            continue;
        if (found >= 0)
            return -1;
        found = i;
    }
    return found;
}

// Moves from the state on screen to the one at position. The state being
// left must be in its slot first, so the step can be taken back; a slot that
// cannot be read is dropped from the chain. 1 when the document changed.
static int step_to(int position) {
    changed_frame = -1;
    const char *reason = "";
    if (!keep_current(&reason)) {
        set_notice("Could not keep the picture on screen:", reason,
                   "Nothing was undone or redone, so it is not lost.");
        return 0;
    }
    Avatar *restored = load_avatar(undo_slot_file(chain[position]), NULL);
    if (!restored || !frame_pixels_fit(restored)) {
        destroy_avatar(restored);
        if (!unreadable_told) {
            unreadable_told = 1;
            set_notice("A step of the undo history could not be read.",
                       "Its file is damaged or gone.",
                       "It was dropped; the steps beyond it are still there.");
        }
        drop_position(position);
        return 0;
    }
    changed_frame = only_changed_frame(session.avatar, restored);
    destroy_avatar(session.avatar);
    session.avatar = restored;
    count_chain(position);
    set_mirror(session.undo_top);
    return 1;
}

int undo_step(void) {
    if (session.undo_count <= 0)
        return 0;
    if (!step_to(current_position() - 1))
        return 0;
    session.change_count--;
    session.modified = session.change_count != 0;
    update_window_title();
    return 1;
}

int redo_step(void) {
    if (session.redo_available <= 0)
        return 0;
    if (!step_to(current_position() + 1))
        return 0;
    session.change_count++;
    session.modified = session.change_count != 0;
    update_window_title();
    return 1;
}

int history_changed_frame(void) {
    return changed_frame;
}

int history_slot_at(int offset) {
    int position = current_position() + offset;
    return position >= 0 && position < chain_length ? chain[position] : -1;
}

void reset_history(void) {
    chain[0] = 0;
    chain_length = 1;
    count_chain(0);
    mirror_slot = -1;
    changed_frame = -1;
    unreadable_told = 0;
    session.modified = 0;
    session.change_count = 0;
}

void keep_history_recoverable(int stroke_going_on) {
    if (!session.avatar || !folder_lock)
        return;
    uint64_t now = monotonic_now();
    if (now < retry_after_ns)
        return;
    if (!document_matches_mirror()) {
        uint64_t wait = (uint64_t)STROKE_KEEP_MS * (MONOTONIC_TICKS_PER_SECOND / 1000);
        if (stroke_going_on && now - last_keep_ns < wait)
            return;
        const char *reason = "";
        if (!keep_current(&reason)) {
            tell_write_problem(reason);
            // A full disk is not tried again on every tick.
            retry_after_ns = now + 2 * MONOTONIC_TICKS_PER_SECOND;
            return;
        }
        last_keep_ns = now;
    }
    if (kept_slot == session.undo_top && kept_modified == session.modified &&
        strcmp(kept_path, session.avatar_path) == 0)
        return;
    RecoveryState state = {session.undo_top, session.modified, session.avatar_path};
    if (write_recovery_state(folder, &state)) {
        kept_slot = session.undo_top;
        kept_modified = session.modified;
        snprintf(kept_path, sizeof(kept_path), "%s", session.avatar_path);
    }
}

int recover_left_history(LeftHistory *left) {
    char slot_path[HISTORY_PATH_SIZE + 16];
    history_slot_path(left->folder, left->slot, slot_path, sizeof(slot_path));
    Avatar *recovered = load_avatar(slot_path, NULL);
    if (!recovered || !frame_pixels_fit(recovered)) {
        destroy_avatar(recovered);
        discard_left_history(left);
        return 0;
    }
    destroy_avatar(session.avatar);
    session.avatar = recovered;
    reset_history();
    snprintf(session.avatar_path, sizeof(session.avatar_path), "%s", left->path);
    session.modified = 1;
    session.change_count = 1;
    // The left folder goes only once this editor keeps the picture itself.
    keep_history_recoverable(0);
    if (document_matches_mirror() && kept_slot == session.undo_top)
        discard_left_history(left);
    else
        release_left_history(left);
    return 1;
}
