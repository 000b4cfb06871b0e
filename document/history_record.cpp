/*
 * Holds the one History record that the_history() hands out, and answers the step and change
 * counts from it.
 */
#include "document/history_record.h"

#include <string.h>

namespace {

History make_history(void) {
    // Zeroing gives one state, in slot 0, on screen. The fields set to -1 need it because 0 is a
    // real frame or slot.
    History h{};
    h.chain.length = 1;
    h.chain.changed_frame = -1;
    h.kept.slot.slot = -1;
    return h;
}

History history = make_history();

} // namespace

History &the_history(void) {
    return history;
}

void forget_kept_files(History *h) {
    h->kept.state_file_known = 0;
    h->kept.retry_after_ns = 0;
    h->kept.slot.slot = -1;
}

int slot_on_screen(const History *h) {
    return h->chain.slots[h->chain.current];
}

// Nothing is checked here: length must be 1 to HISTORY_SLOTS, and current from 0 to length - 1.
void put_chain(History *h, const int *slots, int length, int current, int change_count) {
    UndoChain &c = h->chain;
    memcpy(c.slots, slots, (size_t)length * sizeof(c.slots[0]));
    c.length = length;
    c.current = current;
    c.change_count = change_count;
    c.changed_frame = -1;
}

int undo_steps(void) {
    return history.chain.current;
}

int redo_steps(void) {
    // Five states with current at 3 leave 5 - 1 - 3 = 1 step.
    return history.chain.length - 1 - history.chain.current;
}

int document_modified(void) {
    // Undoing past the saved state makes the count negative, which is modified too.
    return history.chain.change_count != 0;
}

int unsaved_change_count(void) {
    return history.chain.change_count;
}
