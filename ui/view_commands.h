// Commands that change how the editor shows the avatar, not the avatar.
#pragma once

// Shows the lines between the canvas cells if they are hidden, hides them if
// they show. Returns 1.
int toggle_grid(void);
// 1 while the grid shows.
int grid_shown(void);

// The onion skin: shows or hides the ghost of another face. Returns 1.
int toggle_onion_skin(void);
// 1 while the ghost shows.
int onion_skin_shown(void);
// Ghosts face (0..3), or with GHOST_AUTOMATIC goes back to the face the
// editor picks; either way the ghost shows. Returns 1.
int choose_ghost_face(int face);
// The face ghosted now, and the user's choice (GHOST_AUTOMATIC or a face),
// for the menu's ticks.
int ghost_face_shown(void);
int ghost_face_chosen(void);

// Mirror drawing: every stroke is drawn a second time reflected about the
// face's vertical centre line. Returns 1.
int toggle_mirror_drawing(void);
// 1 while mirror drawing is on.
int mirror_drawing_on(void);

// Shows the window at scale s (1 to 4) at once, keeping the document, the
// selection and the history; when the system refuses, tells why and the
// window stays as it was. Returns 1.
int set_window_size(int s);
// One scale larger or smaller, as far as there is one. Return 1.
int enlarge_window(void);
int reduce_window(void);
// The scale the window is shown at.
int window_size_shown(void);
