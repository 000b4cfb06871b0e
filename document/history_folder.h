// Where the undo history lives on disk: one folder for each running editor
// inside the user's state folder, locked while that editor runs, holding the
// slot files and a small state file that says which slot is the newest.
#pragma once

#include <stddef.h>

#include "state/session.h"

struct FileLock;

enum { HISTORY_PATH_SIZE = 4096 };

// "<folder>/ae.undo<slot>".
void history_slot_path(const char *folder, int slot, char *out, size_t size);

// Makes and locks a new history folder. 1 with its path and lock; 0 with
// the reason.
int make_history_folder(char *out, size_t size, FileLock **lock, char *reason, size_t reason_size);
// Deletes the slot files, the state file and the lock of one history folder,
// then the folder. Lets the lock go.
void remove_history_folder(const char *folder, FileLock *lock);

// What a crash would leave to recover: the slot of the newest state, whether
// it had unsaved changes and the file it belongs to ("" for Untitled).
struct RecoveryState {
    int slot;
    int modified;
    const char *path;
};
int write_recovery_state(const char *folder, const RecoveryState *state);

// The history of an editor that no longer runs, locked so no other editor
// takes it meanwhile.
struct LeftHistory {
    char folder[HISTORY_PATH_SIZE];
    FileLock *lock;
    int slot;
    char path[PATH_SIZE];
};

// Finds the history of an editor that ended without deleting it and that
// holds unsaved changes; left histories with nothing worth recovering are
// deleted on the way. own is this editor's folder, never taken. 1 when one
// was found.
int find_left_history(const char *own, LeftHistory *found);
// Deletes it.
void discard_left_history(LeftHistory *left);
// Leaves it on disk for a later start and lets its lock go.
void release_left_history(LeftHistory *left);
