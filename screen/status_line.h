// The status line in the strip right of the tool bar: what lies under the
// pointer, read from the state of the last logic tick.
#pragma once

#include <allegro.h>
#include <stddef.h>

// The name of a tool as the status line shows it; lines split by '\n'.
const char *tool_display_name(int tool);

// Where the status line finds the keys that choose a tool, written as the
// editor writes keys; start-up sets it. Without it no key is named.
void set_tool_key_text(void (*key_text)(int tool, char *text, size_t size));

// The status text, lines split by '\n': over the tool bar the tool's name
// and on a line of its own the key that chooses it, over the canvas the cell
// and its palette index, over the palette the cell's index; empty anywhere
// else and while no avatar is open.
void status_line_text(char *out, size_t size);

// Writes the status text in the strip, one line under the other.
void draw_status_line(BITMAP *bb);
