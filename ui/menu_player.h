// The menu bar as a dialog object. Mouse and keys work as in Allegro's
// d_menu_proc: a click or Alt with a title's letter opens a title, the
// pointer or a held button moves through the items, the arrows, Enter and
// Esc too, and a chosen item's procedure runs once the menus are gone, its
// result handed to the dialog player. Alt pressed and let go with nothing
// else between opens the first title for the keyboard.
#pragma once

#include <allegro.h>

int menu_bar_proc(int msg, DIALOG *d, int c);

// What keeps the menu bar dialog open between updates: 0 nothing, 1 a menu
// shortcut letter was typed, 2 the left button is down. 0 between dialogs.
enum { MENU_HOLD_NONE = 0, MENU_HOLD_LETTER = 1, MENU_HOLD_BUTTON = 2 };
extern int menu_hold;

// The menu bar's rules after an update of its dialog: AltGr stands in for Alt
// with the titles' letters, a typed letter or a held left button keeps the
// bar open, so does Alt held. 1 when the bar should close now.
int apply_menu_bar_rules(DIALOG_PLAYER *player);
