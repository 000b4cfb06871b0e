/*
 * Puts its own handlers in front of Allegro's mouse and keyboard callbacks, each first calling any
 * it replaced, then waking the sleep.
 */
#include "app/input_wake.h"

#include <allegro.h>

#include "platform/monotonic_sleep.h"
#include "platform/window_focus.h"
#include "ui/close_request.h"

static void (*chained_mouse)(int flags) = NULL;
static void (*chained_key)(int scancode) = NULL;

static void mouse_changed(int flags) {
    if (chained_mouse)
        chained_mouse(flags);
    pointer_changed_for_keys();
    wake_monotonic_sleep();
}

static void key_changed(int scancode) {
    if (chained_key)
        chained_key(scancode);
    wake_monotonic_sleep();
}

static void close_pressed(void) {
    request_close();
    wake_monotonic_sleep();
}

void install_input_wake(void) {
    // Without this check a second call would chain the handler to itself, and the next event would
    // recurse without end.
    if (mouse_callback != mouse_changed) {
        chained_mouse = mouse_callback;
        mouse_callback = mouse_changed;
    }
    if (keyboard_lowlevel_callback != key_changed) {
        chained_key = keyboard_lowlevel_callback;
        keyboard_lowlevel_callback = key_changed;
    }
    set_close_button_callback(close_pressed);
}

int input_held(void) {
    if (mouse_b)
        return 1;
    // Allegro's key codes start at 1, so index 0 is skipped.
    for (int k = 1; k < KEY_MAX; k++)
        if (key[k])
            return 1;
    return 0;
}
