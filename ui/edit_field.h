// The edit field of the dialogs Allegro builds (the file selector's path),
// in the Win95 look: a sunken white field that reaches EDIT_GROWTH pixels
// above and below its declared rectangle while its dialog runs (only one
// field at a time), the text on one line EDIT_INSET pixels inside it. It
// behaves as Allegro's d_edit_proc: dp the text, d1 the capacity in
// characters, d2 the caret.
//
// D_SELECTED in its flags: its whole text is selected, shown white on navy
// without a caret, as a desktop dialog's field shows it when it opens. A
// character typed then replaces the text, Backspace and Delete empty it; the
// arrows, Home and End, or a click, keep the text and put the caret in it
// for editing (Left and Home at its start, Right and End at its end).
#pragma once

#include <allegro.h>

enum { EDIT_GROWTH = 3, EDIT_INSET = 3 };

int edit_field_proc(int msg, DIALOG *d, int c);

// 1 while a field is enlarged.
extern int edit_grown;
