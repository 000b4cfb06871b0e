// Where the menu bar's titles, drop-downs and submenus lie on the window.
// Sizes follow the text of the items in the current font: an item is one
// text line plus 4 pixels high; a drop-down is wide enough for its labels,
// its shortcut texts and, when it has submenus, their arrows.
#pragma once

#include <allegro.h>

struct MenuBox {
    int x, y, w, h;
};

int menu_item_count(const MENU *menu);
int menu_item_height(void);

// The bar laid out from (x, y), at least min_w x min_h.
MenuBox menu_bar_box(const MENU *bar, int x, int y, int min_w, int min_h);
// The title of bar item index on the bar.
MenuBox bar_title_box(const MENU *bar, const MenuBox &bar_box, int index);

// Size of a drop-down or submenu (x and y 0).
MenuBox menu_size(const MENU *menu);
// Item index of a drop-down or submenu lying at box.
MenuBox menu_item_box(const MenuBox &box, int index);

// The drop-down of bar title index: below its title, inside the window, and
// moved left as far as needed (when the window allows) for its submenus to
// open beside it.
MenuBox place_drop_down(const MENU *bar, const MenuBox &bar_box, int index, int window_w,
                        int window_h);

// The submenu of item index of the menu at parent: beside the item, to the
// right of the parent, or to its left when the right has no room; moved up
// only as far as needed to stay inside the window. Only a window too narrow
// for both sides makes it overlap its parent.
MenuBox place_submenu(const MenuBox &parent, int index, const MENU *child, int window_w,
                      int window_h);
