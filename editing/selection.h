// The select tool's rectangle, its moves, and copy and paste.
#pragma once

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

// Lets go of the selection; the frame keeps what was drawn into it.
void drop_selection(void);
