// Change notices: the code that changes anything the window shows (the
// document, the view, the editing state, a picture the screen is composed
// from) notes it, and the main loop composes a new frame only after a note.
// Every layer notes; none owns the count.
#pragma once

void note_shown_change(void);
// How many changes have been noted; only its changes mean anything.
unsigned shown_revision(void);
