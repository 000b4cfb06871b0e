// The help's lists of keys and menus, written from the command table in use.
#pragma once

#include <stddef.h>

// "KEYS" and a line per command that has keys ("F4 or Ctrl+N  New"), then
// "MENUS" and a line per menu title naming its items, submenus' items in
// brackets. Cut at size, never inside a line.
void write_key_list(char *text, size_t size);
