// The history's writes spread over the logic ticks, a file a tick, so that
// a crash loses nothing and no tick holds the editor for two writes (see
// keep_history_recoverable in history.h).
#pragma once

// Writes the state file and the document's slot now, as far as they
// differ.
void keep_recoverable_now(void);
// 1 when the state file and the slot on screen hold the document as it is.
int history_state_kept(void);
