// The undo chain: slot files in time order, the undo steps, the state on
// screen (session.undo_top names its slot), then the steps Redo brings back;
// and the count of unsaved changes that moves with it.
#include "document/history.h"
#include "document/history_chain.h"

#include <allegro.h>
#include <string.h>

#include "document/avatar.h"
#include "document/history_keeping.h"
#include "document/history_mirror.h"
#include "document/window_title.h"
#include "state/session.h"

static int chain[HISTORY_SLOTS];
static int chain_length = 1;
static int unreadable_told;
static int changed_frame = -1;

static void count_chain(int current) {
    session.undo_top = chain[current];
    session.undo_count = current;
    session.redo_available = chain_length - 1 - current;
}

// Position of the state on screen in the chain.
static int current_position(void) {
    return session.undo_count;
}

int history_chain(int *slots) {
    memcpy(slots, chain, (size_t)chain_length * sizeof(chain[0]));
    return chain_length;
}

void restore_history_chain(const int *slots, int length, int current, int change_count) {
    memcpy(chain, slots, (size_t)length * sizeof(chain[0]));
    chain_length = length;
    count_chain(current);
    session.change_count = change_count;
    session.modified = change_count != 0;
    changed_frame = -1;
}

static void drop_position(int position) {
    int current = current_position();
    memmove(&chain[position], &chain[position + 1],
            (size_t)(chain_length - position - 1) * sizeof(chain[0]));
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
    // Kept while the state file still names the chain as it is.
    char reason[512];
    int kept = keep_document(reason, sizeof(reason));
    // A new change ends the way forward.
    chain_length = current + 1;
    count_chain(current);
    if (!kept) {
        tell_history_write_problem(reason);
        return 0;
    }
    int slot;
    if (chain_length == HISTORY_SLOTS) {
        // Every step held: the oldest goes and its slot takes the new state.
        slot = chain[0];
        memmove(&chain[0], &chain[1], (HISTORY_SLOTS - 1) * sizeof(chain[0]));
        chain_length--;
    } else {
        slot = 0;
        while (slot_in_use(slot))
            slot++;
    }
    // What the slot held is no state of the chain any more.
    forget_slot(slot);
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
    char reason[512];
    if (!keep_document(reason, sizeof(reason))) {
        set_history_notice("Could not keep the picture on screen:", reason,
                           "Nothing was undone or redone: it is not lost.");
        return 0;
    }
    Avatar *restored = read_own_slot(chain[position]);
    if (!restored) {
        if (!unreadable_told) {
            unreadable_told = 1;
            set_history_notice("A step of the undo history could not be read.",
                               "Its file is damaged or gone.",
                               "It was dropped; the other steps remain.");
        }
        drop_position(position);
        return 0;
    }
    changed_frame = only_changed_frame(session.avatar, restored);
    destroy_avatar(session.avatar);
    session.avatar = restored;
    count_chain(position);
    document_read_from_slot(session.undo_top);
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
    forget_mirror();
    // The slot belongs to the new document from now on.
    forget_slot(0);
    changed_frame = -1;
    unreadable_told = 0;
    session.modified = 0;
    session.change_count = 0;
}

void mark_document_saved(void) {
    session.modified = 0;
    session.change_count = 0;
    update_window_title();
}
