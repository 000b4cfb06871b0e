// The editor's file selector: Allegro's file selector (file_select_ex) with
// its layout, texts, keys and behaviour, run on the editor's dialog runner so
// that it is drawn on the editor's picture at the window's scale and centred
// on it. A title line, the path field, the list of the folder the path names
// (folders first, then the files the extensions allow, each group in natural
// order: "face9" before "face10"), and OK and Cancel.
//
// The path field's text is selected when the selector opens, so that typing
// replaces it (ui/edit_field.h); a full path typed from the start of an
// empty word replaces the text too (ui/path_field.h). Enter in the path
// field opens a folder that the text names and confirms a file; a name typed
// without a folder is taken in the folder the list shows. A click in the
// list puts the item in the field, and a double click or Enter there does
// what Enter in the field does; ".." goes up and selects the folder it came
// from. OK takes the text as Enter does. Esc or Cancel gives up.
#pragma once

#include <allegro.h>

#include <string>
#include <vector>

// Shows the selector titled title, w x h editor pixels, on path (size bytes,
// UTF-8): a folder ending in its separator or a file; empty: the working
// folder. extensions: "pcx;bmp" (';', ',' or ' ' between them); none or
// empty lists every file. 1 when a file or name was confirmed, in path; a
// name typed without extension gets the one extension when there is one.
// 0 for Cancel or Esc, path then as it was.
int run_file_selector(const char *title, char *path, const char *extensions, int size, int w,
                      int h);

// Orders file names as the selector lists them: letters without regard to
// case, runs of digits by their number, a name before a longer one that
// begins with it and '.' before other characters. Negative, 0 or positive.
int file_name_order(const char *a, const char *b);

// The entries of folder (its path ending in a separator) as the selector
// lists them: "name/" for folders (".." too, "." never), then the files
// whose extension is in the list (every file when it is empty), hidden
// files left out.
std::vector<std::string> selector_entries(const char *folder,
                                          const std::vector<std::string> &extensions);

// The extension list split at ';', ',' and ' '.
std::vector<std::string> split_extensions(const char *extensions);

// path made whole and plain as the selector shows it, at any length the
// system takes: "~" starts at the home folder, a relative path in the working
// folder; the separators are made the system's and "//", "/./" and
// "folder/../" go.
std::string canonical_path(const char *path);
