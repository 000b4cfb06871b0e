// The open document: the avatar on screen, the file it was read from or
// last saved to, and the game's palette its pixels index. Whether it is
// saved, and its undo steps, are the history's (document/history.h).
#pragma once

#include <allegro.h>

#include "document/file_stamp.h"
#include "document/path_limit.h"

struct Avatar;

struct Document {
    Avatar *avatar;       // none until start-up makes one
    char path[PATH_SIZE]; // "" while Untitled
    FileStamp stamp;      // the file as it was last read or saved
    // Read from a picture that is not avatar-sized: its first Save asks for
    // a name.
    int converted;
};

Document &the_document(void);

// No avatar, no file. Releases nothing: start-up and the tests own the
// avatar.
void reset_document(void);

// The game's 256 colours, read once at start-up.
RGB *game_palette(void);
