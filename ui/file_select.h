// Asking the user for a file to open or to save to.
#pragma once

#include <allegro.h>

#include "ui/file_filters.h"

enum { EXTENSION_TEXT_SIZE = 1024 };

// The system's own dialog where it has one, the editor's selector otherwise.
// The chosen path (UTF-8), or none when the user cancelled or the choice
// does not fit the editor's path fields. A folder, and in open mode (save_mode
// 0) a file that does not exist, is told in an alert and gives none. In save
// mode a name is returned whether or not its file exists. start_path may be none (the last path
// shown is offered again); filters may be none (every file is shown). The result stays valid until
// the next call.
const char *select_file(int save_mode, const char *start_path, const char *title,
                        const FileFilterList *filters);

// 1 when the last select_file in save mode was answered in the system's own
// dialog, which has asked already before replacing the file it names.
int selection_asked_replace(void);

// The editor's own file selector (ui/file_selector.h), 320 x 240, in the
// dialog theme; the path it was closed with, or none on Cancel or for a path
// that does not fit the editor's path fields. The mode is not used.
const char *select_file_in_window(int save_mode, const char *start_path, const char *title,
                                  const FileFilterList *filters);

// The selector's extension text: every entry's extension list joined by ';'
// in list order ("pcx;bmp"); empty with no list. 0, and an empty text, when
// it does not fit in size bytes.
int build_extension_text(const FileFilterList *filters, char *text, int size);
