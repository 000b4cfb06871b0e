// Where this user's programs keep their own files between runs, and the
// private folders made inside it.
#pragma once

#include <stddef.h>

// The user's folder for state kept across runs, made when missing: on POSIX
// $XDG_STATE_HOME, else ~/.local/state, else the runtime or temporary folder
// under a name that holds the user's id; on Windows the local application
// data folder. 1 with the path in out; 0 with the reason in out.
int user_state_folder(char *out, size_t size);

// Makes parent (and no more) when it is missing, for this user only. 1 when
// it is there and is a folder this user owns.
int make_private_folder(const char *path);

// A new folder inside parent, only this user's, named prefix and a unique
// tail. 1 with its path in out; 0 with errno set.
int make_unique_folder(const char *parent, const char *prefix, char *out, size_t size);

// Removes an empty folder. 1 on success.
int remove_empty_folder(const char *path);
