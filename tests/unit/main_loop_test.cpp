// When the main loop may sleep until input: only once ticks in a row have
// changed nothing shown, with no stroke going on and nothing held, so that a
// held button's stroke and held keys keep their tick rate, and no settings
// write waits for its ticks.
#include <allegro.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/main_loop.h"
#include "editing/colours.h"
#include "editing/stroke.h"
#include "tests/support/headless.h"
#include "ui/remembered_settings.h"

namespace {

class MainLoopIdle : public ::testing::Test {
  protected:
    void SetUp() override {
        // Whatever the ticks write goes to a folder of the test's own.
        setenv("XDG_CONFIG_HOME", scratch.path().c_str(), 1);
        settle_settings();
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
    }
    // Ticks enough for the grid and colours to count as written.
    static void settle_settings() {
        for (int i = 0; i < 100 && settings_write_waiting(); i++)
            keep_settings_current();
    }
    ScratchDir scratch;
};

TEST_F(MainLoopIdle, SleepsOnlyWhenQuietAndNothingIsHeld) {
    struct Case {
        const char *what;
        int quiet_ticks, stroke, buttons, held_key;
        int may_sleep;
    };
    const Case cases[] = {
        {"quiet, nothing held", IDLE_AFTER_TICKS, 0, 0, 0, 1},
        {"not quiet long enough", IDLE_AFTER_TICKS - 1, 0, 0, 0, 0},
        {"a stroke going on", IDLE_AFTER_TICKS, 1, 0, 0, 0},
        {"a button held", IDLE_AFTER_TICKS, 0, 1, 0, 0},
        {"the right button held", IDLE_AFTER_TICKS, 0, 2, 0, 0},
        {"a key held", IDLE_AFTER_TICKS, 0, 0, KEY_LEFT, 0},
        {"a modifier held", IDLE_AFTER_TICKS, 0, 0, KEY_LSHIFT, 0},
    };
    for (const Case &c : cases) {
        if (c.stroke)
            begin_stroke();
        else
            end_stroke();
        mouse_b = c.buttons;
        if (c.held_key)
            key[c.held_key] = 1;
        EXPECT_EQ(may_sleep_until_input(c.quiet_ticks), c.may_sleep) << c.what;
        if (c.held_key)
            key[c.held_key] = 0;
    }
    end_stroke();
    mouse_b = 0;
}

TEST_F(MainLoopIdle, AColourChangeKeepsTheTicksUntilItIsWritten) {
    ASSERT_EQ(may_sleep_until_input(IDLE_AFTER_TICKS), 1);
    set_left_colour(left_colour() == 7 ? 8 : 7);
    keep_settings_current();
    EXPECT_EQ(may_sleep_until_input(IDLE_AFTER_TICKS), 0) << "the change waits for its ticks";
    settle_settings();
    EXPECT_EQ(may_sleep_until_input(IDLE_AFTER_TICKS), 1);
}

} // namespace
