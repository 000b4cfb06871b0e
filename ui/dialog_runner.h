// Modal dialogs: the runner, the GUI hooks and drawing a dialog into a picture.
#pragma once

#include <allegro.h>

// Themes the dialogs Allegro builds itself (alerts, the file selector),
// starts the theme and takes Allegro's GUI colours from it, starts following
// the Alt key for the menus, and has the dialogs read the pointer in editor
// pixels, as the window's scale makes them. Once, after the graphics mode and
// the palette are set.
void install_gui_hooks(void);

// The pointer for the dialogs: the editor pixel under it, and the buttons.
int gui_pointer_x(void);
int gui_pointer_y(void);
int gui_pointer_b(void);

// Runs a dialog modally; the result of shutdown_dialog, or 0 with the
// message "no player!" when no player could be made. Afterwards no key the
// dialog saw is left down (modifiers aside) and the logic clock has skipped
// the time it was open.
int run_dialog(DIALOG *dialog, int focus);

// Every dialog box the editor shows (its own dialogs, the alerts, the file
// selector; the menu bar keeps its place) runs through one of these two:
// centred on the editor's picture in editor pixels (see centre_on_window),
// so that at every window scale it lies whole inside the window, where it
// lies at scale 1, then run as run_dialog runs it.
int run_dialog_box(DIALOG *dialog, int focus);
// The same, and what lay under the box (its first object, which covers it)
// is put back afterwards, as Allegro's popup_dialog does.
int run_popup_dialog_box(DIALOG *dialog, int focus);

// Moves the dialog's objects so that together they are centred on the
// editor's picture; one larger than the picture keeps its top-left corner
// (its title) inside it. Allegro's centre_dialog centres on the window,
// which is the picture only at scale 1.
void centre_on_window(DIALOG *dialog);

// Forgets every key a dialog saw: each key state is cleared but the
// modifiers', so a Shift or Ctrl held through the dialog is still seen held.
void release_dialog_keys(void);

// 1 when the dialog is the menu bar: one object with the theme's menu procedure.
int is_menu_bar_dialog(const DIALOG *dialog);

// The dialog drawn off screen into a new picture of its size, or none.
BITMAP *render_dialog_to_bitmap(DIALOG *dialog);

void set_dialog_fg_bg(DIALOG *dialog, int fg, int bg);
