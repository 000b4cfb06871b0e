// The undo chain: taking a step, undoing and redoing it, and the count of
// unsaved changes that moves with it.
#include "document/document.h"
#include "document/history.h"

#include <allegro.h>
#include <string.h>

#include "document/avatar.h"
#include "document/history_notices.h"
#include "document/history_record.h"
#include "document/history_writes.h"
#include "document/window_title.h"

static UndoChain &chain(void) {
    return the_history().chain;
}

static void drop_position(UndoChain *c, int position) {
    memmove(&c->slots[position], &c->slots[position + 1],
            (size_t)(c->length - position - 1) * sizeof(c->slots[0]));
    c->length--;
    if (position < c->current)
        c->current--;
}

static int slot_in_use(const UndoChain &c, int slot) {
    for (int i = 0; i < c.length; i++)
        if (c.slots[i] == slot)
            return 1;
    return 0;
}

// A slot for a new step: the oldest step's when every step is held (it
// goes), else one no step uses.
static int free_slot(UndoChain *c) {
    if (c->length == HISTORY_SLOTS) {
        int slot = c->slots[0];
        memmove(&c->slots[0], &c->slots[1], (HISTORY_SLOTS - 1) * sizeof(c->slots[0]));
        c->length--;
        c->current--;
        return slot;
    }
    int slot = 0;
    while (slot_in_use(*c, slot))
        slot++;
    return slot;
}

int push_undo_snapshot(void) {
    UndoChain &c = chain();
    // Kept while the state file still names the chain as it is.
    char reason[512];
    int kept = keep_document(reason, sizeof(reason));
    // A new change ends the way forward.
    c.length = c.current + 1;
    if (!kept) {
        tell_history_write_problem(reason);
        return 0;
    }
    int slot = free_slot(&c);
    // What the slot held is no state of the chain any more.
    forget_slot(slot);
    c.slots[c.length++] = slot;
    c.current = c.length - 1;
    return 1;
}

void before_change(void) {
    UndoChain &c = chain();
    // The state last saved lay ahead and is gone with the way forward: no
    // number of undo or redo steps comes back to it.
    if (c.change_count < 0)
        c.change_count = c.current + 1;
    push_undo_snapshot();
    c.change_count++;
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
    UndoChain &c = chain();
    c.changed_frame = -1;
    char reason[512];
    if (!keep_document(reason, sizeof(reason))) {
        set_history_notice("Could not keep the picture on screen:", reason,
                           "Nothing was undone or redone: it is not lost.");
        return 0;
    }
    Avatar *restored = read_own_slot(c.slots[position]);
    if (!restored) {
        if (!c.unreadable_told) {
            c.unreadable_told = 1;
            set_history_notice("A step of the undo history could not be read.",
                               "Its file is damaged or gone.",
                               "It was dropped; the other steps remain.");
        }
        drop_position(&c, position);
        return 0;
    }
    c.changed_frame = only_changed_frame(the_document().avatar, restored);
    destroy_avatar(the_document().avatar);
    the_document().avatar = restored;
    c.current = position;
    document_read_from_slot(c.slots[position]);
    return 1;
}

int undo_step(void) {
    UndoChain &c = chain();
    if (c.current <= 0 || !step_to(c.current - 1))
        return 0;
    c.change_count--;
    update_window_title();
    return 1;
}

int redo_step(void) {
    UndoChain &c = chain();
    if (c.current >= c.length - 1 || !step_to(c.current + 1))
        return 0;
    c.change_count++;
    update_window_title();
    return 1;
}

int history_changed_frame(void) {
    return chain().changed_frame;
}

int history_slot_at(int offset) {
    const UndoChain &c = chain();
    int position = c.current + offset;
    return position >= 0 && position < c.length ? c.slots[position] : -1;
}

void reset_history(void) {
    History &h = the_history();
    UndoChain &c = h.chain;
    c.slots[0] = 0;
    c.length = 1;
    c.current = 0;
    c.change_count = 0;
    c.changed_frame = -1;
    c.unreadable_told = 0;
    h.kept.slot.slot = -1;
    // The slot belongs to the new document from now on.
    forget_slot(0);
}

void mark_document_saved(void) {
    chain().change_count = 0;
    update_window_title();
}
