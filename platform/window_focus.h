// Where the keys go while the editor's window is new. A window manager gives
// a new window the keyboard. Where none does (on a bare X server the keys
// follow the pointer), the window takes the keys when it opens with the
// pointer elsewhere, so that a question asked at start-up hears its keys at
// once, and gives them back to the pointer once the pointer comes over it.
#pragma once

// After the window opened, each time it opens.
void take_keys_for_new_window(void);

// From the library's mouse callback, on its input thread: the pointer moved
// or came over the window.
void pointer_changed_for_keys(void);
