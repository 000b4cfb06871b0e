// Whether Ctrl or Shift is held now, either of the pair.
#pragma once

#include <allegro.h>

inline int ctrl_down(void) {
    return key[KEY_LCONTROL] || key[KEY_RCONTROL];
}

inline int shift_down(void) {
    return key[KEY_LSHIFT] || key[KEY_RSHIFT];
}
