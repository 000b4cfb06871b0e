#include "platform/window_focus.h"

// Windows gives a new window of the program in front the keyboard itself.
void take_keys_for_new_window(void) {}

void pointer_changed_for_keys(void) {}
