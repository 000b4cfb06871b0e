// The editor's commands: every menu item and every key, one row each.
#pragma once

#include <stddef.h>

#include "ui/commands.h"

// The editor's menus, in the order the bar shows their titles; submenus after.
enum EditorMenu {
    MENU_BAR = MENU_BAR_ID,
    MENU_FILE,
    MENU_EDIT,
    MENU_IMAGE,
    MENU_VIEW,
    MENU_HELP,
    MENU_TURN,
    MENU_SHIFT,
    MENU_REPLACE,
    MENU_ONION_SKIN,
    MENU_WINDOW_SIZE,
    MENU_RECENT,
    EDITOR_MENU_COUNT
};

extern const CommandTable editor_commands;
