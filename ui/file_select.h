// Asking the user for a file to open or to save to.
#pragma once

#include "ui/file_filters.h"

enum {
    SELECTED_PATH_SIZE = 4096,
    EXTENSION_TEXT_SIZE = 1024,
    // Longest path the editor keeps (its path fields hold 1024 bytes).
    SELECTED_PATH_MAX = 1023,
    SELECTOR_W = 320,
    SELECTOR_H = 240
};

// The system's own dialog where it has one, Allegro's selector otherwise.
// The chosen path (UTF-8), or none when the user cancelled or the choice
// does not fit the editor's path fields. save_mode 0: only an existing file
// is returned. save_mode non-zero: a new name is returned as it is; for a
// file that exists the user is asked whether to replace it, and No returns
// none. start_path may be none (the last path shown is offered again);
// filters may be none (every file is shown). The result stays valid until
// the next call.
const char *select_file(int save_mode, const char *start_path, const char *title,
                        const FileFilterList *filters);

// Allegro's own file selector, 320 x 240, in the dialog theme; the path it
// was closed with, or none on Cancel or for a path that does not fit the
// editor's path fields. The mode is not used.
const char *select_file_allegro(int save_mode, const char *start_path, const char *title,
                                const FileFilterList *filters);

// The selector's extension text: every entry's extension list joined by ';'
// in list order ("pcx;bmp"); empty with no list. 0, and an empty text, when
// it does not fit in size bytes.
int build_extension_text(const FileFilterList *filters, char *text, int size);
