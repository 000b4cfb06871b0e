// Where the undo history lives on disk: in the folder "zarvo-avatar-editor"
// of the user's state place, one folder for each running editor
// ("editor-<tail>"), locked while that editor runs, holding the slot files
// ("ae.undo<n>"), the state file ("ae.state") and the lock ("ae.lock"). Only
// these names are ever written or deleted, and only in folders that passed
// the checks of platform/state_folder.h.
#pragma once

#include <stddef.h>

#include <allegro.h>

struct Avatar;
struct RecoveryState;
struct StateFolder;
struct StateLock;

#define HISTORY_APP_FOLDER "zarvo-avatar-editor"
#define HISTORY_FOLDER_PREFIX "editor-"
#define HISTORY_LOCK_FILE "ae.lock"
#define HISTORY_STATE_FILE "ae.state"

// A slot file is a 256 x 58 PCX: far below this.
const long SLOT_FILE_MAX = 1024L * 1024;

enum {
    HISTORY_NAME_SIZE = 64,
    // A folder holding nothing yet that is younger than this may be another
    // editor's that is being made and locked: nobody else touches it.
    YOUNG_FOLDER_SECONDS = 30
};

// The first state place whose "zarvo-avatar-editor" passes the checks. When
// an earlier place was refused, notice says which and why ("" otherwise).
// None with the reason when no place will do.
StateFolder *open_history_app_folder(char *notice, size_t notice_size, char *reason,
                                     size_t reason_size);

// A new history folder in app, made and locked before anything is in it,
// so another editor's scan leaves it alone (see YOUNG_FOLDER_SECONDS). 1
// with its name, folder and lock; 0 with the reason.
int make_history_folder(StateFolder *app, char *name, size_t name_size, StateFolder **folder,
                        StateLock **lock, char *reason, size_t reason_size);
// Deletes the files of ours in the history folder name (its slot files,
// state file, their temporaries and its lock), then the folder if empty.
// Lets the lock go and closes folder.
void remove_history_folder(StateFolder *app, const char *name, StateFolder *folder,
                           StateLock *lock);

// "ae.undo<slot>".
void slot_file_name(int slot, char *out, size_t size);
// Which slot a name of ours stands for, or -1.
int slot_of_file_name(const char *name);

// Writes the avatar into its slot whole. 1; or 0 with the system's reason.
int write_history_slot(StateFolder *folder, int slot, const Avatar *avatar, const RGB *palette,
                       char *reason, size_t reason_size);
// The avatar in a slot, read without colour matching; none when the file
// is missing or damaged.
Avatar *read_history_slot(StateFolder *folder, int slot);
// Removes the slot's file, so that what it held is never taken for the
// state the chain puts there next.
void remove_history_slot(StateFolder *folder, int slot);

// The state file, written whole (flushed before it takes the old one's
// place). 1 on success; 0 with errno set.
int write_recovery_state(StateFolder *folder, const RecoveryState *state);
// 1 with the state file's contents; 0 when it is missing or damaged.
int read_recovery_state(StateFolder *folder, RecoveryState *state);
