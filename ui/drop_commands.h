// Files dropped on the editor's window.
#pragma once

// Takes the next drop, if any, on a logic tick: an avatar file opens as
// Open would open it (asking about unsaved changes first); any other picture
// comes into the current frame as Load Image brings it, into a new avatar
// when none is open. Of several files dropped at once, the first is taken.
void open_dropped_files(void);
// The same for one file dropped.
void open_dropped_file(const char *path);
