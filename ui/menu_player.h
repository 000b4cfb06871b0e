// The menu bar as a dialog object, with its drop-downs and submenus where
// menu_layout puts them. Mouse and keys work as in Allegro's d_menu_proc: a
// click or Alt with a title's letter opens a title, the pointer or a held
// button moves through the items, the arrows, Enter and Esc too, and a
// chosen item's procedure runs once the menus are gone, its result handed
// to the dialog player. Alt pressed and let go with nothing else between
// opens the first title for the keyboard. Drawn through Allegro's menu
// drawing hooks (gui_menu_draw_menu, gui_menu_draw_menu_item), which must
// be set.
#pragma once

#include <allegro.h>

// Opens the first enabled title for the keyboard, as a lone Alt does.
enum { MSG_MENU_FROM_KEYBOARD = MSG_USER };

int menu_bar_proc(int msg, DIALOG *d, int c);

// Follows the keyboard's presses, so that Alt let go alone is told from Alt
// used with another key, also when that key came and went between two
// updates or when Alt stayed down after choosing an item. Once, after the
// keyboard is installed.
void menu_watch_keys(void);
