// The keys of the command table in use and the click on the menu strip,
// polled once per tick.
#pragma once

struct Command;
struct KeyBinding;
struct KeyPress;

// Notes, for every key press as it enters Allegro's key buffer, the
// modifiers held at that moment, so that a press is read with them however
// soon they are let go. Once, after the keyboard is installed.
void watch_shortcut_keys(void);

// Runs, in order, the command of every key press waiting in Allegro's key
// buffer, each with the modifiers held as it went down, so that a tap
// shorter than a tick still counts; a press that is no binding is dropped.
// Modifier keys, which the buffer does not hold, count while they are
// down. A left click on the menu strip opens the menu bar. A waiting close
// request (ui/close_request.h) closes the window first.
void poll_shortcut_keys(void);

// The row and binding a press runs, the binding naming more modifiers
// winning, then the earlier row; none when no binding matches.
const Command *command_for_press(const KeyPress &press, const KeyBinding **binding);
