// The Undo and Redo commands, the history's problems told to the user, and
// the recovery of changes left by an editor that did not close.
#pragma once

// Undo and Redo: one step, the face that changed shown, the selection
// dropped. Both return 1.
int undo(void);
int redo(void);

// Tells the history's problem that the user has not heard of yet, if any.
void tell_history_notice(void);

// For each history left by an editor that no longer runs: asks whether to
// recover it; Yes opens its newest readable picture as an unsaved document
// with its undo steps, No deletes it. One that cannot be read at all is
// deleted only when the user says so. Stops at the first one recovered.
void offer_history_recovery(void);
