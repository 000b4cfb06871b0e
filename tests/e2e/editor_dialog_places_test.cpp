// Every dialog, alert, menu and selector at 1x, 2x and 4x: each lies whole
// inside the window, centred on the editor's picture as at 1x (menus where
// they drop down at 1x), every pixel of the window an exact block.
#include "tests/e2e/editor_driver.h"

namespace {

// The View drop-down's Window Size submenu: the white inner edge of its left
// side (it opens left of View, which leaves no room on its right).
const int SIZE_MENU_EDGE_X = 100, SIZE_MENU_EDGE_Y = 60;
const int VIEW_DROP_DOWN_X = 130;

class DialogPlaces : public EditorTest, public ::testing::WithParamInterface<int> {
  protected:
    // Room for a 4x window (1632 x 1760).
    DialogPlaces() : EditorTest(3840, 2160) {
        scale = GetParam();
        editor_args = {"--scale", std::to_string(scale)};
    }
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_TRUE(run_command("cd '" + dir.path() +
                                "' && /usr/bin/convert -size 128x116 xc:black +antialias" +
                                quadrant_drawing(128, 116) + " pic.png"));
        rest_pointer();
        ASSERT_TRUE(keys_until({XK_F4}, title_is(title_for("", false))));
        capture_blank();
        pick_colour(RED);
        click_cell(10, 20, RED);
        ASSERT_TRUE(title_becomes(title_for("", true)));
        rest_pointer();
    }
    // The condition and an exact block for every window pixel.
    ::testing::AssertionResult shown(const Check &check) {
        return wait_for(both(check, crisp()));
    }
    // Whatever was open has closed: no alert, no selector, no menu, and the
    // editor follows the pointer again.
    ::testing::AssertionResult all_closed() {
        ::testing::AssertionResult closed =
            wait_for(both(both(no_alert(), no_selector()), [](const Shot &s, std::string *why) {
                *why = "a menu or a dialog is still open";
                return s.at(8, 50) != palette_rgb(63, 63, 63) &&
                       s.at(300, 10) != palette_rgb(0, 0, 32);
            }));
        return closed ? editor_responds() : closed;
    }
};

TEST_P(DialogPlaces, EachLiesWholeInsideTheWindowWhereItLiesAt1x) {
    // Menus: a drop-down, and a submenu opened from it.
    open_menu(FILE_MENU);
    EXPECT_TRUE(shown(drop_down_is(FILE_MENU)));
    tap(XK_Escape);
    open_menu(VIEW_MENU);
    point_at(VIEW_DROP_DOWN_X + 17, 22 + 12 * VIEW_WINDOW_SIZE);
    EXPECT_TRUE(shown(pixel_is(SIZE_MENU_EDGE_X, SIZE_MENU_EDGE_Y, palette_rgb(63, 63, 63))))
        << "the Window Size submenu";
    // Away from the item that opened it, which would open it again.
    rest_pointer();
    tap(XK_Escape);
    tap(XK_Escape);
    ASSERT_TRUE(all_closed());

    // An alert: the question at exit.
    ASSERT_TRUE(keys_until({XK_Escape}, alert_is(3, {"You have unsaved changes."})));
    EXPECT_TRUE(shown(alert_is(3, {"You have unsaved changes."})));
    tap(XK_Escape);
    ASSERT_TRUE(all_closed());

    // About: a box with one button, centred as the alerts are.
    choose(HELP_MENU, HELP_ABOUT);
    rest_pointer();
    EXPECT_TRUE(shown([](const Shot &s, std::string *why) {
        AlertBox box;
        *why = "no About box centred on the window";
        return find_alert(s, &box) && box.buttons.size() == 1 && box.x2 - box.x1 > 300;
    }));
    tap(XK_Return);
    ASSERT_TRUE(all_closed());

    // The manual, which covers the picture.
    ASSERT_TRUE(keys_until({XK_F1}, help_is()));
    EXPECT_TRUE(shown(help_is()));
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(no_help()));

    // The file selector.
    ASSERT_TRUE(keys_until({XK_Control_L, XK_F2}, selector_is("Save Avatar As")));
    EXPECT_TRUE(shown(selector_is("Save Avatar As")));
    tap(XK_Escape);
    ASSERT_TRUE(all_closed());

    // Export PNG's options, and Load Image's once the picture is chosen.
    ASSERT_TRUE(keys_until({XK_Control_L, XK_e}, dialog_is(320, 156)));
    EXPECT_TRUE(shown(dialog_is(320, 156)));
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(no_dialog(320, 156)));
    ASSERT_TRUE(keys_until({XK_F5}, selector_is("Select Image File")));
    enter_in_selector("pic.png");
    EXPECT_TRUE(shown(dialog_is(352, 232)));
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(no_dialog(352, 232)));
    EXPECT_TRUE(editor_responds());
}

INSTANTIATE_TEST_SUITE_P(Scales, DialogPlaces, ::testing::Values(1, 2, 4));

} // namespace
