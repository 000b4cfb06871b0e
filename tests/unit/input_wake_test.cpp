// Input ends the main loop's idle sleep: each of Allegro's input callbacks
// wakes the sleeper and still calls the one installed before it.
#include <allegro.h>
#include <gtest/gtest.h>

#include "app/input_wake.h"
#include "platform/monotonic_sleep.h"
#include "tests/support/headless.h"

namespace {

int earlier_mouse_calls = 0, earlier_key_calls = 0;
void earlier_mouse(int) {
    earlier_mouse_calls++;
}
void earlier_key(int) {
    earlier_key_calls++;
}

TEST(InputWake, EveryInputCallbackWakesTheSleeperAndChains) {
    start_headless_allegro();
    mouse_callback = earlier_mouse;
    keyboard_lowlevel_callback = earlier_key;
    install_input_wake();
    install_input_wake();              // a second call chains nothing twice
    sleep_until_monotonic_or_woken(0); // no wake left over

    mouse_callback(MOUSE_FLAG_MOVE);
    EXPECT_EQ(sleep_until_monotonic_or_woken(MONOTONIC_NEVER), 1);
    keyboard_lowlevel_callback(KEY_A);
    EXPECT_EQ(sleep_until_monotonic_or_woken(MONOTONIC_NEVER), 1);
    EXPECT_EQ(earlier_mouse_calls, 1);
    EXPECT_EQ(earlier_key_calls, 1);
    mouse_callback = NULL;
    keyboard_lowlevel_callback = NULL;
}

} // namespace
