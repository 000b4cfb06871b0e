// The select tool's rectangle, its moves, and copy and paste.
#pragma once

#include <allegro.h>

void selection_tool_tick(void);
void selection_release_tick(void);

// Commands; each returns 1.
int copy_selection(void);
int paste_selection(void);
// The select tool becomes current with the whole face selected, as if a
// rectangle had been drawn around it; a floating paste is let go first.
int select_all(void);
// Lets go of the selection.
int deselect(void);

// Copy's work: 1 when the selection was copied to the editor's clipboard,
// whose top-left copied_w x copied_h pixels then hold it.
int copy_selected_pixels(int *copied_w, int *copied_h);

// Floats a picture of at most the frame's size, colour 0 see-through, at
// the frame's top-left as Paste does with the editor's own copy: one undo
// step, the select tool can then move it.
void paste_picture(BITMAP *picture);

// Lets go of the selection; the frame keeps what was drawn into it.
void drop_selection(void);
