// One open menu (the bar, a drop-down or a submenu) as the menu player
// keeps it while the menus run.
#pragma once

#include <allegro.h>

#include <memory>

#include "ui/menu_layout.h"

struct MenuLevel {
    MENU *menu;
    int bar;
    MenuBox box;
    int size;
    int sel, mouse_sel;
    int button_was_down;
    int back_from_child; // the pointer came back from a submenu
    int auto_open;       // the pointer, not a key, chose the selection
    long long moved_at;  // when the selection last changed, in ms
    // The screen under it, put back when it closes.
    std::unique_ptr<BITMAP, void (*)(BITMAP *)> saved{nullptr, destroy_bitmap};
};

// What an update of the open menus leads to, besides an item's index.
enum { MENU_NOTHING = -1, MENU_DISMISS = -2, MENU_BACK_TO_PARENT = -3 };
