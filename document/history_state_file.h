// The history's state file: what a crash leaves for the next start to
// recover. It names the slot files of the undo chain in time order, the one
// shown, the unsaved changes, and the avatar's file with its stamp.
#pragma once

#include <stddef.h>

#include <string>

#include "document/history.h"
#include "document/file_stamp.h"
#include "document/path_limit.h"

struct RecoveryState {
    int chain[HISTORY_SLOTS]; // slot numbers, oldest first
    int length;
    int current; // position of the state on screen in chain
    int change_count;
    int modified;
    FileStamp stamp;      // the avatar's file as last read or saved
    char path[PATH_SIZE]; // "" for Untitled
};

// The file's text.
std::string recovery_state_text(const RecoveryState &state);
// Reads that text, and the one-slot form of earlier versions; anything else
// is refused. 1 with state filled.
int parse_recovery_state(const unsigned char *data, size_t size, RecoveryState *state);
