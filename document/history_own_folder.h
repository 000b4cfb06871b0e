// This editor's own history folder: opened once at start, locked while the
// editor runs, then deleted or left for the next start to recover (see
// open_history and delete_history_files in history.h).
#pragma once

// Lets this editor's folder go without deleting it, for the next start to
// recover.
void leave_history_folder(void);
