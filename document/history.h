// Undo and redo kept as avatar files in a folder of this editor's own, the
// modified mark, and the newest state kept for recovery after
// a crash.
#pragma once

#include <stddef.h>

// Undo reaches this many steps back; the slot files hold those steps, the
// state on screen and the steps that Redo can bring back.
enum { UNDO_STEPS = 8, HISTORY_SLOTS = UNDO_STEPS + 1 };

// Makes this editor's own history folder inside the user's state folder and
// holds its lock while the editor runs. 1 on success; on failure every edit
// goes on without an undo step and the reason is told at the first one.
int open_history(void);
// This editor's history folder ("" while none is open).
const char *history_folder(void);
// Deletes this editor's own history folder with everything in it, and
// nothing else.
void delete_history_files(void);

// Called once before every edit of the open avatar.
void before_change(void);
// 1 when the state before the edit is kept as an undo step.
int push_undo_snapshot(void);

// Restore the previous or the next state; 1 when the document changed.
int undo_step(void);
int redo_step(void);
// The only frame that the last undo or redo step changed, or -1 when it
// changed none or more than one.
int history_changed_frame(void);

// The slot holding the state offset steps from the one on screen (below 0
// the undo steps, above 0 the redo steps), or -1 when there is none.
int history_slot_at(int offset);

// A new document's history: one state, nothing to undo, nothing unsaved.
void reset_history(void);

// Writes the document into its slot when it differs from what is kept there,
// so a crash loses nothing. Called every logic tick; while a stroke goes on it
// writes at most once every STROKE_KEEP_MS.
enum { STROKE_KEEP_MS = 1500 };
void keep_history_recoverable(int stroke_going_on);

struct LeftHistory;
// Opens the newest picture of a history left by an editor that no longer
// runs as an unsaved document that keeps its file name; the left history is
// deleted once this editor's own history keeps the picture. 1 on success; 0
// when it cannot be read, and then it is deleted.
int recover_left_history(LeftHistory *left);

// A problem the user has not been told of yet: three lines of text. Each is
// handed out once. 0 when there is none.
struct HistoryNotice {
    char what[128];
    char reason[256];
    char outcome[128];
};
int take_history_notice(HistoryNotice *notice);

// "ae.undo0" .. "ae.undo8", inside the history folder.
const char *undo_slot_file(int slot);
