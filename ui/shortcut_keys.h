// The keys of the command table in use and the click on the menu strip,
// polled once per tick.
#pragma once

struct Command;
struct KeyBinding;

// Runs at most one command a tick: the one whose binding matches the keys
// down now, the binding naming more modifiers winning, then the earlier row.
// Its key counts as taken (modifiers stay down). A left click on the menu
// strip opens the menu bar. A waiting close request (ui/close_request.h)
// runs the command named "exit" first.
void poll_shortcut_keys(void);

// The row and binding poll_shortcut_keys would run now, or none.
const Command *matching_command(const KeyBinding **binding);
