// Keyboard shortcuts and the click on the menu strip, polled once per tick.
#pragma once

// Rows of the shortcut table.
enum ShortcutCtrl { CTRL_EITHER, CTRL_HELD, CTRL_NOT_HELD };
enum ShortcutGroup {
    SHORTCUT_ALWAYS, // tested on every tick, several may run in one tick
    SHORTCUT_CHAIN   // only the first matching row of the chain runs
};
enum { MENU_STRIP_CLICK = -1, MENU_STRIP_LAST_Y = 21 };

struct Shortcut {
    int key;     // Allegro key code, or MENU_STRIP_CLICK
    int alt_key; // a second key that does the same, or 0
    int ctrl;    // ShortcutCtrl
    int group;   // ShortcutGroup
    int (*command)(void);
    int clears_key; // the key's entry is set to 0 after the command
};

extern const Shortcut shortcuts[];
extern const int shortcut_count;

void poll_shortcut_keys(void);

// Set from the window's close button (another thread); the next tick runs Exit.
void install_close_button(void);
void request_close(void);
