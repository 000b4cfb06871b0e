// Keeping the document recoverable as it changes (see also
// keep_history_recoverable in history.h).
#pragma once

// Writes the document's slot and the state file now, as far as they differ.
void keep_recoverable_now(void);
// 1 when the state file and the slot on screen hold the document as it is.
int history_state_kept(void);
// Writes the state file now unless it says what the session holds: done
// before a slot is written, so the slot is one it names. 1 when it says so.
int keep_state_file(void);
