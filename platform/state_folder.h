// Where this user's programs keep their own files between runs, and the
// folders inside it that only this user can change. Those are reached by a
// handle: every name inside one is opened relative to it and never through a
// symbolic link, so nobody can make the editor read, write or delete a file
// elsewhere by planting a link or a folder.
#pragma once

#include <stddef.h>

enum { STATE_PATH_SIZE = 4096, STATE_PLACES_MAX = 5 };

// The places for state kept across runs, best first, each a folder that is
// there: on POSIX $XDG_STATE_HOME, else ~/.local/state (made when missing),
// then a folder of the user's own ("user-<uid>") in the runtime folder,
// $TMPDIR and /tmp; on Windows the local application data folder, then the
// roaming one and the temporary folder. The count; 0 with the reason in
// places[0] when there is none.
int user_state_places(char places[][STATE_PATH_SIZE], int max);

struct StateFolder;
struct StateLock;

// Opens the folder name inside place, making it (for this user only) when
// missing. Refused, with the reason, when it is not a folder but a link or
// a file, belongs to another user or can be changed by others, or when place
// itself can be changed by others (a folder of the system with the sticky
// bit, such as /tmp, is fine).
StateFolder *open_state_folder(const char *place, const char *name, char *reason,
                               size_t reason_size);
// Opens the folder name inside folder on the same terms, never making it.
StateFolder *open_state_subfolder(StateFolder *folder, const char *name, char *reason,
                                  size_t reason_size);
// Makes a new folder inside folder, named prefix and a unique tail, for this
// user only. 1 with its name; 0 with errno set.
int make_state_subfolder(StateFolder *folder, const char *prefix, char *name, size_t size);
void close_state_folder(StateFolder *folder);
// The folder's path, for messages and for tests.
const char *state_folder_path(const StateFolder *folder);

// Calls visit for each name in the folder ("." and ".." left out); is_folder
// is 1 for a real folder, never for a link. 0 when it cannot be read.
int list_state_folder(StateFolder *folder,
                      void (*visit)(const char *name, int is_folder, void *param), void *param);
// Seconds since the entry name was last changed; -1 when it is not there.
long long state_entry_age(StateFolder *folder, const char *name);
// When the entry name was last changed, in nanoseconds of the system's
// clock, as finely as the file system keeps it; -1 when it is not there.
long long state_entry_time(StateFolder *folder, const char *name);

// Reads the regular file name (not a link) of at most max_bytes. 1 with its
// bytes, to be freed with free(); 0 with errno set.
int read_state_file(StateFolder *folder, const char *name, long max_bytes, unsigned char **data,
                    size_t *size);
// Writes the file name whole: the bytes go to "<name>.new", are flushed to
// disk and then take the name's place, so a crash or a power cut leaves the
// old file or the new one. A link under either name is replaced, never
// followed. 1 on success; 0 with errno set and nothing changed.
int write_state_file(StateFolder *folder, const char *name, const void *data, size_t size);
// Removes the file (or link) name, and the folder name when it is empty. 1
// on success.
int remove_state_file(StateFolder *folder, const char *name);
int remove_state_subfolder(StateFolder *folder, const char *name);

// Locks the file name inside folder without waiting, making it when create
// is 1. None when another holder has it or it cannot be opened (errno set).
// The lock ends when let go or when its holder ends in any way.
StateLock *lock_state_file(StateFolder *folder, const char *name, int create);
void unlock_state_file(StateLock *lock);
