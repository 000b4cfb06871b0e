// The writes that keep the document in this editor's history folder, in the
// order that lets a crash at any moment lose at most the step in progress:
// the state file names the undo chain first, then the document goes into
// the slot it names as shown. Each is written only when it differs from
// what the folder is known to hold.
#pragma once

#include <stddef.h>

struct Avatar;

// Writes the state file now unless it already says what the history
// holds. 1 when it says so.
int keep_state_file(void);
// 1 when the state file says what the history holds.
int state_file_current(void);
// Makes sure the slot of the state on screen holds the document, writing it
// there (after the state file that names it) unless it does already. 1 when
// it does; 0 with the reason.
int keep_document(char *reason, size_t reason_size);
// 1 when the slot of the state on screen holds the document.
int document_kept(void);
// The avatar kept in slot; none when it cannot be read.
Avatar *read_own_slot(int slot);
// The document now matches what slot holds.
void document_read_from_slot(int slot);
// A step takes slot anew: its file goes, and nothing is known to be in it.
void forget_slot(int slot);
// Tells that the history could not be written, once until a write
// succeeds again.
void tell_history_write_problem(const char *reason);
