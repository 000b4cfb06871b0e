// Input ends the main loop's sleep: Allegro's mouse and keyboard callbacks and
// the window's close button, which it runs on its input thread, wake it.
#pragma once

// Once, after the keyboard, the mouse and the window are set up.
void install_input_wake(void);

// 1 while a mouse button or a key is held down.
int input_held(void);
