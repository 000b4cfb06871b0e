// The keys of the command table in use and the click on the menu strip,
// polled once per tick.
#pragma once

struct Command;
struct KeyBinding;

// Runs at most one command a tick: the one whose binding matches the keys
// down now, the binding naming more modifiers winning, then the earlier row.
// Its key counts as taken (modifiers stay down). A left click on the menu
// strip opens the menu bar.
void poll_shortcut_keys(void);

// The row and binding poll_shortcut_keys would run now, or none.
const Command *matching_command(const KeyBinding **binding);

// Set from the window's close button (another thread); the next tick runs
// the command named "exit".
void install_close_button(void);
void request_close(void);
// A close request waits for the next tick: menus leave for it.
int close_request_pending(void);
