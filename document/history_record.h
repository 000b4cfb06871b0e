// The undo history's one record, shared by the history's own files and no
// others: the undo chain with its unsaved changes, this editor's folder,
// what the files in it are known to hold, and the folders of ended editors
// already looked at. Whatever opens or lets go of the folder forgets what
// was known of its files in the same step, so nothing kept in an earlier
// folder is taken for kept in this one.
#pragma once

#include <stdint.h>

#include <set>
#include <string>

#include "document/history.h"
#include "document/history_folder.h"
#include "document/history_slot_mirror.h"
#include "document/history_state_file.h"

struct StateFolder;
struct StateLock;

// The slot files in time order: the undo steps, the state on screen, then
// the steps Redo brings back.
struct UndoChain {
    int slots[HISTORY_SLOTS];
    int length;
    int current; // position of the state on screen in slots
    // Steps from the state last read or saved, less those undone: 0 while
    // the document is that state. Once that state is out of reach it stays
    // above the steps Undo can take, so it never comes back to 0.
    int change_count;
    int changed_frame; // the only frame the last undo or redo changed, or -1
    int unreadable_told;
};

// This editor's own folder inside every editor's history folder.
struct OwnFolder {
    StateFolder *app;
    StateFolder *own; // none while no history is open
    StateLock *lock;
    char name[HISTORY_NAME_SIZE];
    char open_failure[PATH_SIZE + 128];
    int write_problem_told;
};

// What the own folder's files are known to hold.
struct KeptFiles {
    RecoveryState state_file;
    int state_file_known;
    SlotMirror slot;
    uint64_t last_slot_write_ns;
    // A failed write is not tried again before this time.
    uint64_t retry_after_ns;
};

struct History {
    UndoChain chain;
    OwnFolder folder;
    KeptFiles kept;
    // Ended editors' folders, each looked at once in a run.
    std::set<std::string> looked_at;
};

History &the_history(void);

// Nothing is known of the own folder's files: called whenever the folder is
// opened or let go.
void forget_kept_files(History *h);
// The slot of the state on screen.
int slot_on_screen(const History *h);
// Puts a chain in place, the state on screen at position current, with
// change_count unsaved changes.
void put_chain(History *h, const int *slots, int length, int current, int change_count);
