// The menu bar built from the command table in use: its menus, its still
// picture on the editor screen, and running it as a modal dialog.
#pragma once

#include <allegro.h>

enum {
    // Menus and items per menu the bar can hold; run-time items beyond that
    // are left out.
    MAX_MENUS = 16,
    MAX_MENU_ITEMS = 32,
    MENU_TEXT_SIZE = 128,
};

// The bar's titles, built by refresh_menus; each title's child is its drop-down.
extern MENU *const menu_bar;
extern DIALOG main_menu_dialog[];

// The items of a menu of the table in use, as the last refresh built them.
MENU *menu_items(int menu);

// Builds every menu from the table in use: labels with their keys, items
// enabled by their rules and ticked by theirs, run-time items as they are now.
void build_menus(void);
// build_menus, then a new menu_bar_image.
void refresh_menus(void);

// Runs the real menu bar until the user is done with it.
void run_menu(void);
// The same as a command: opens the menu bar.
int open_menu_bar(void);
