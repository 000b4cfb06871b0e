// This editor's own history folder and the slot writes that keep the
// document in it, for the undo chain and for recovery after a crash.
#pragma once

#include <stddef.h>

struct Avatar;
struct StateFolder;

// This editor's folder, or none when the history could not be opened.
StateFolder *own_history_folder(void);
// Changes whenever the folder is opened or let go.
unsigned own_history_generation(void);
// The folder of all the editors' histories, or none.
StateFolder *history_app_folder(void);
// The name of this editor's folder inside it ("" when none).
const char *own_history_name(void);

// Lets this editor's folder go without deleting it, for the next start to
// recover.
void leave_history_folder(void);
// A step takes slot anew: its file goes, and nothing is known to be in it.
void forget_slot(int slot);

// Makes sure the slot of the state on screen holds the document, writing it
// there (after the state file that names it) unless it does already. 1 when
// it does; 0 with the reason.
int keep_document(char *reason, size_t reason_size);
// The avatar kept in slot; none when it cannot be read.
Avatar *read_own_slot(int slot);
// The document now matches what slot holds.
void document_read_from_slot(int slot);
// Tells that the history could not be written, once until a write
// succeeds again.
void tell_history_write_problem(const char *reason);
