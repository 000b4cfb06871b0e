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

// Shows the window at scale s (1 to 4) at once, keeping the document, the
// selection and the history; when the system refuses, tells why and the
// window stays as it was. Returns 1.
int set_window_size(int s);
// One scale larger, as far as the window still fits whole on the desktop;
// at the largest, the status line says so. Returns 1.
int enlarge_window(void);
// One scale smaller, as far as there is one. Returns 1.
int reduce_window(void);
// The scale the window is shown at.
int window_size_shown(void);
// 1 when the window at scale s fits whole on the desktop (or its size is
// not known): the sizes View > Window Size offers.
int window_size_fits(int s);
// Where the desktop's size comes from (platform/desktop_size.h unless a
// test sets another).
extern int (*window_desktop_size)(int *width, int *height);

// The status line's notices about the window's size: Larger Window at the
// largest size that fits, and a remembered size that no longer fits
// replaced by the one opened.
void tell_largest_window(int largest);
void tell_window_reduced(int remembered, int opened);
