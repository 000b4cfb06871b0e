#include "ui/menus.h"

#include <allegro.h>

#include "app/session.h"

void refresh_menus(void) {}

void poll_shortcut_keys(void) {
    if (key[KEY_ESC]) {
        session.quit_requested = 1;
        key[KEY_ESC] = 0;
    }
}
