// Undo and redo kept as avatar files in a folder of this editor's own, the
// saved and modified state of the document, and the newest state kept for
// recovery after a crash. The history is one record (history_record.h);
// its jobs live in their own files: the undo chain (history_chain.cpp),
// opening and ending this editor's folder (history_own_folder), the writes
// that keep the document there in a crash-safe order (history_writes), the
// same spread over the logic ticks (history_tick_writes), the files' places
// and names (history_folder), the state file's text (history_state_file),
// the pixels known to be in a slot (history_slot_mirror), the histories
// left by editors that ended (history_recovery), and the notices for the
// user (history_notices).
#pragma once

#include <stddef.h>

#include "document/history_notices.h"

// Undo reaches this many steps back; the slot files hold those steps, the
// state on screen and the steps that Redo can bring back.
enum { UNDO_STEPS = 100, HISTORY_SLOTS = UNDO_STEPS + 1 };

// Makes this editor's own history folder inside the user's state folder and
// holds its lock while the editor runs. 1 on success; on failure the reason
// waits as a notice, and every edit goes on without an undo step.
int open_history(void);
// This editor's history folder ("" while none is open).
const char *history_folder(void);
// Deletes this editor's own history folder with everything of ours in it,
// and nothing else.
void delete_history_files(void);
// The editor ends without asking (the system ends it): with unsaved changes
// the history is kept whole and left for recovery at the next start; else
// it is deleted.
void end_history_unasked(void);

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

// The steps Undo and Redo can take now.
int undo_steps(void);
int redo_steps(void);

// 1 while the document differs from its file as last read or saved (or,
// untitled, from the blank avatar it started as).
int document_modified(void);
// Changes made since then less those undone; never 0 again once that state
// is out of reach (a change made after undoing past it).
int unsaved_change_count(void);

// The slot holding the state offset steps from the one on screen (below 0
// the undo steps, above 0 the redo steps), or -1 when there is none.
int history_slot_at(int offset);

// A new document's history: one state, nothing to undo, nothing unsaved.
void reset_history(void);
// The document was just written to its file: nothing is unsaved, and an
// undo from here marks it modified again.
void mark_document_saved(void);

// Writes the state file when it no longer says what the history holds, or
// else the document into its slot when it differs from what is kept there,
// so a crash loses at most the step in progress: one file per call. Called
// every logic tick; while a stroke goes on it writes the slot at most once
// every STROKE_KEEP_MS.
enum { STROKE_KEEP_MS = 1500 };
void keep_history_recoverable(int stroke_going_on);
// 1 when keep_history_recoverable has a file to write now; not while a
// failed write waits to be tried again.
int history_write_due(void);

// The path of a slot file inside the history folder, for tests and
// measurements.
const char *undo_slot_file(int slot);
