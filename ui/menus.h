// The menu bar: its tables, its still picture on the editor screen, and
// running it as a modal dialog.
#pragma once

#include <allegro.h>

extern MENU menu_bar[];
extern MENU file_menu[];
extern MENU edit_menu[];
extern MENU image_menu[];
extern MENU turn_menu[];
extern MENU shift_menu[];
extern MENU help_menu[];
extern DIALOG main_menu_dialog[];

// Enables the items for the document's state and draws a new menu_bar_image.
void refresh_menus(void);

// Runs the real menu bar until the user is done with it.
void run_menu(void);
