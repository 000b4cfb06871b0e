// Undo and redo kept as avatar files on disk, and the modified mark.
#pragma once

enum { UNDO_SLOTS = 8 };

// Called once before every edit of the open avatar.
void before_change(void);
// 1 when the snapshot was written and counted.
int push_undo_snapshot(void);

// The Undo and Redo commands; both return 1.
int undo(void);
int redo(void);
int undo_step(void);
int redo_step(void);

void reset_history(void);
void reset_editing_state(void);

void delete_history_files(void);

// "ae.undo0" .. "ae.undo7".
const char *undo_slot_file(int slot);
extern const char *const REDO_FILE;
