// The keyboard in the open menus: the arrows move through the items and
// between the bar's titles, Enter and Space choose, Esc closes a level, an
// item's letter chooses it, and Alt with a title's letter goes to that title
// from any depth.
#pragma once

#include "ui/menu_level.h"

// What key press k does in the innermost of the depth open levels: an item's
// index to choose or open, or MENU_NOTHING or MENU_DISMISS. Moving to another
// title is done by putting its keys back in the key buffer.
int menu_key_action(MenuLevel *levels, int depth, int k);

// The first item of the level that is neither a separator nor disabled, or -1.
int first_choosable_item(const MenuLevel &l);
