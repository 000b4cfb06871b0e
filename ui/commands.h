// Commands as rows of one table: each row says where its item sits in the
// menus, which keys run it, when it is offered, when its item shows a tick,
// and what it runs. The menus, the key poller and the help's key list are
// all built from the table in use, which start-up sets.
#pragma once

#include <stddef.h>

// What a key binding asks of a modifier key.
enum ModifierRule { MOD_UP, MOD_DOWN, MOD_ANY };

struct KeyBinding {
    int key = 0; // Allegro scancode; 0: no binding
    int ctrl = MOD_UP;
    int shift = MOD_ANY;
};

// The binding forms the table uses. Letters and arrows always say whether
// Ctrl is down: Ctrl with a letter is never the letter's own command.
constexpr KeyBinding plain_key(int k) {
    return KeyBinding{k, MOD_UP, MOD_ANY};
}
constexpr KeyBinding ctrl_key(int k) {
    return KeyBinding{k, MOD_DOWN, MOD_ANY};
}
constexpr KeyBinding shift_key(int k) {
    return KeyBinding{k, MOD_UP, MOD_DOWN};
}
constexpr KeyBinding ctrl_shift_key(int k) {
    return KeyBinding{k, MOD_DOWN, MOD_DOWN};
}
// With or without Ctrl: function keys, Esc, Alt.
constexpr KeyBinding any_ctrl_key(int k) {
    return KeyBinding{k, MOD_ANY, MOD_ANY};
}

enum {
    COMMAND_KEYS = 3,
    NO_MENU = -1,
    // Menu 0 is the bar; its items are the titles.
    MENU_BAR_ID = 0,
};

// Items a row puts into its menu while the editor runs, such as the files
// opened last; the row's run_with gets the item's index.
struct RunTimeItems {
    int (*count)(void);
    // The label of item i, with '&' before its letter if it has one.
    void (*label)(int i, char *text, size_t size);
};

struct Command {
    const char *name = "";  // how tests and other rows find the command
    int menu = NO_MENU;     // the menu its item is in; NO_MENU: keys only
    const char *label = ""; // '&' before the item's letter; "" is a separator
    KeyBinding keys[COMMAND_KEYS] = {};
    int (*enabled)(void) = nullptr;         // none: always offered
    int (*enabled_with)(int arg) = nullptr; // also offered only while non-zero for arg
    int (*ticked)(void) = nullptr;          // a toggle: ticked while non-zero
    int (*choice)(void) = nullptr;          // one of several: ticked while it equals arg
    int (*run)(void) = nullptr;
    int (*run_with)(int arg) = nullptr; // run with arg, or a run-time item's index
    int arg = 0;
    int submenu = NO_MENU; // the item opens this menu
    const RunTimeItems *items = nullptr;
    const char *help = nullptr; // what the key list says it does; none: the label
};

struct CommandTable {
    const Command *rows;
    int count;
    int menu_count; // menus are numbered from MENU_BAR_ID to menu_count - 1
};

// The table the menus, the keys and the key list are built from.
void use_command_table(const CommandTable *table);
const CommandTable *command_table(void);

// The row of that name in the table in use, or none.
const Command *find_command(const char *name);

int command_enabled(const Command &c);
int command_ticked(const Command &c);

// Runs the command with arg (ignored by commands that take none) when it is
// offered; 1 in any case, so it serves as a menu item's result.
int run_command(const Command &c, int arg);

// "Ctrl+Shift+R", "F2", "Page Up": how the editor writes a binding.
void key_binding_name(const KeyBinding &k, char *text, size_t size);
// The row's bindings written one after another, separated by separator;
// empty when it has none.
void command_key_text(const Command &c, const char *separator, char *text, size_t size);
// The keys that choose the tool in the table in use, as the editor writes
// them ("Shift+R"); empty when none does.
void tool_key_text(int tool, char *text, size_t size);
// The label without the '&' that marks its letter.
void plain_label(const char *label, char *text, size_t size);

// A key going down, and whether Ctrl and Shift were held then.
struct KeyPress {
    int key; // Allegro scancode
    int ctrl;
    int shift;
};

// The press is of the binding's key with the modifiers as it asks; how many
// modifiers the binding names (0 to 2) when it matches, -1 when it does not.
int key_binding_match(const KeyBinding &k, const KeyPress &press);
