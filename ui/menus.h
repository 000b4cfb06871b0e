// The menu bar, its picture on the editor screen and the keyboard shortcuts.
#pragma once

void refresh_menus(void);
void poll_shortcut_keys(void);
