// The path field of the editor's file selector as the user types in it.
#pragma once

#include <allegro.h>

// The selector's path field: a name the selector put there (a file clicked
// in the list) is replaced by the first character typed instead of being
// added to, and a full path typed from the start of an empty word replaces
// the whole text (see typed_path_restart). The field's procedure hands
// every message on to it.
int selector_edit_proc(int msg, DIALOG *d, int c);

// Starts the field for a new selector: nothing typed yet, and edit_proc
// (none: Allegro's plain edit field) under the field's own procedure.
void start_path_field(int (*edit_proc)(int msg, DIALOG *d, int c));

// Where the text before the caret (caret bytes of text) ends in a full path
// begun by typing at the start of an empty word: "/" or "~" where paths have
// no drive letters, a drive letter with ":\" or "\\" where they do
// (either separator counts there). The byte where that path begins, for the
// text to be replaced by it; -1 when the text does not end so, when the
// path is the whole text already, or when a word follows the caret.
int typed_path_restart(const char *text, int caret, int drive_letters);
