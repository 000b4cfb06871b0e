// The undo chain as the history's own modules see it: the slots in time
// order and the position of the state on screen.
#pragma once

// Copies the chain into slots (HISTORY_SLOTS entries); returns its length.
int history_chain(int *slots);
// Puts a chain in place, the state on screen at position current, with
// change_count unsaved changes.
void restore_history_chain(const int *slots, int length, int current, int change_count);
