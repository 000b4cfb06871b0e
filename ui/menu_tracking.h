// The open menus: the bar and the drop-downs and submenus opened from it,
// placed by menu_layout, drawn through Allegro's menu drawing hooks
// (gui_menu_draw_menu, gui_menu_draw_menu_item), which must be set, and
// followed with the pointer: a held button or the pointer resting on an item
// moves through them, a button let go over an item chooses it. Keys go to
// menu_keys.
#pragma once

#include <allegro.h>

// Draws the bar of the dialog object d as it stands, nothing open.
void draw_menu_bar(const DIALOG *d);

// Runs the bar of the dialog object d, with title open_title opened first
// unless it is -1, until an item is chosen or the menus are dismissed. The
// chosen item's procedure runs once the menus are gone and the button is up;
// its result, or D_O_K.
int run_open_menus(DIALOG *d, int open_title);
