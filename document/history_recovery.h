// The histories left by editors that ended without closing (a crash, a
// kill, a power cut): finding the newest picture that can still be read,
// taking it over with its undo steps, and deleting a history only when the
// user says so. Also, whether a file is open in another running editor.
#pragma once

#include "document/history_folder.h"
#include "document/history_state_file.h"

struct Avatar;

struct LeftHistory {
    char name[HISTORY_NAME_SIZE];
    StateFolder *folder;
    StateLock *lock;
    // As its state file says, or rebuilt from its slot files when that file
    // is damaged or gone (then the path is unknown: Untitled).
    RecoveryState state;
    Avatar *picture;  // the newest picture that can be read, or none
    int offered;      // its position in state.chain
    int newer_lost;   // newer pictures could not be read
    int file_changed; // the avatar's file changed on disk since it was read or saved
};

// The next history left by an editor that no longer runs and that holds
// unsaved changes, locked so no other editor takes it meanwhile; picture is
// none when not one of its pictures can be read. Histories with nothing to
// recover (every change saved, or no file of ours in them) are deleted on the
// way; folders being made by a starting editor and those of running editors
// are left alone. Each is found once per run. 1 when one was found.
int find_left_history(LeftHistory *found);
// Opens its picture as an unsaved document that keeps its file name and its
// undo steps; the left history is deleted once this editor's own history
// keeps them, and left on disk otherwise. Takes the picture.
void recover_left_history(LeftHistory *left);
// Deletes it (the user said No).
void discard_left_history(LeftHistory *left);
// Leaves it on disk for a later start.
void release_left_history(LeftHistory *left);

// 1 when another running editor has the file at path open.
int open_in_other_editor(const char *path);
