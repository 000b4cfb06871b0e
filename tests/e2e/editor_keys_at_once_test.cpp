// Keys the editor takes at once, whatever the pointer did: the next key after
// a menu opened with a click and left with Esc, the pointer still on the
// title; and Return at the questions asked at start-up (the changes a killed
// editor left, a file open in another editor too) before the pointer has
// moved at all.
#include <unistd.h>

#include "tests/e2e/editor_driver.h"

namespace {

// The mirror axis of Mirror Drawing: a dashed line down the canvas's middle.
const int AXIS_X = 8 + ZOOM * 32 - 1;

class KeysAtOnce : public EditorTest {
  protected:
    KeysAtOnce() : EditorTest(1920, 1080) {
        scale = 2;
    }
    void new_avatar() {
        rest_pointer();
        ASSERT_TRUE(keys_until({XK_F4}, title_is(title_for("", false))));
        capture_blank();
    }
    Check axis_shown(bool shown) const {
        return [this, shown](const Shot &s, std::string *why) {
            int differing = 0;
            for (int y = 57; y < 57 + ZOOM * CELLS_H; y++)
                differing += s.at(AXIS_X, y) != blank.at(AXIS_X, y);
            *why = shown ? "no mirror axis" : "a mirror axis";
            return shown ? differing > 20 : differing == 0;
        };
    }
    // Another editor started in the working folder with args, its window
    // found; the pointer lies outside it, in the screen's far corner, as on a
    // desktop where a window manager gives the new window the keys, and does
    // not move.
    void start_second(const std::vector<std::string> &args) {
        int screen_w = DisplayWidth(dpy(), DefaultScreen(dpy()));
        int screen_h = DisplayHeight(dpy(), DefaultScreen(dpy()));
        pointer_to(dpy(), DefaultRootWindow(dpy()), screen_w - 2, screen_h - 2);
        second = std::make_unique<Program>(x, dir.path(), ZARVO_EDITOR_BINARY, args);
        second_w = find_window(dpy(), "Zarvo Avatar Editor", 15000, w);
        ASSERT_NE(second_w, 0u) << second->stderr_text();
    }
    // Once the second window shows an alert, presses key once, without moving
    // the pointer; then waits for the second window to pass taken.
    ::testing::AssertionResult second_takes(KeySym key, const Check &taken) {
        Check alert_shown = [](const Shot &s, std::string *why) {
            AlertBox box;
            *why = "the second window shows no alert";
            return find_alert(s, &box);
        };
        ::testing::AssertionResult shown = wait_on_window(second_w, alert_shown, 10000);
        if (!shown)
            return shown;
        key_down(dpy(), key);
        sleep_ms(60);
        key_up(dpy(), key);
        return wait_on_window(second_w, taken, 3000);
    }
    std::unique_ptr<Program> second;
    Window second_w = 0;
};

TEST_F(KeysAtOnce, AKeyAfterAMenuLeftWithEsc) {
    new_avatar();
    struct Case {
        MenuTitle title;
        bool by_click; // else Alt with the title's letter
    };
    const Case cases[] = {{FILE_MENU, true}, {VIEW_MENU, true}, {FILE_MENU, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.title) + (c.by_click ? " by a click" : " by Alt"));
        if (c.by_click) {
            open_menu(c.title);
        } else {
            rest_pointer();
            key_down(dpy(), XK_Alt_L);
            sleep_ms(150);
            key_tap(dpy(), XK_f, 120);
            key_up(dpy(), XK_Alt_L);
            ASSERT_TRUE(wait_for(drop_down_is(c.title)));
        }
        tap(XK_Escape);
        Check open = drop_down_is(c.title);
        ASSERT_TRUE(wait_for([open](const Shot &s, std::string *why) {
            bool shown = open(s, why);
            *why = "the drop-down stays";
            return !shown;
        }));
        // The pointer stays where it is: Y turns Mirror Drawing on, then off.
        ASSERT_TRUE(keys_until({XK_y}, axis_shown(true)));
        ASSERT_TRUE(keys_until({XK_y}, axis_shown(false)));
    }
    EXPECT_TRUE(editor_responds());
}

// The second editor's question answered by Return before the pointer moved:
// it goes, and the window behind it shows what the answer did.
TEST_F(KeysAtOnce, ReturnAtTheRecoveryQuestionBeforeThePointerMoves) {
    new_avatar();
    pick_colour(RED);
    click_cell(10, 20, RED);
    ASSERT_TRUE(title_becomes(title_for("", true)));
    rest_pointer();
    // The history is kept a moment after the change.
    ASSERT_TRUE(wait_until([this] { return !history_state_texts().empty(); }, 5000, 50));
    sleep_ms(500);
    editor.reset();
    // The server may give the next editor's window the same id.
    w = 0;
    ASSERT_NO_FATAL_FAILURE(start_second({}));
    ASSERT_TRUE(second_takes(XK_Return, [this](const Shot &shot, std::string *why) {
        AlertBox box;
        *why = "the question is still open";
        return !find_alert(shot, &box) &&
               shot.at(block_x(10) + 2, block_y(20) + 2) == res.shown(RED);
    }));
}

TEST_F(KeysAtOnce, ReturnAtTheOpenElsewhereNoticeBeforeThePointerMoves) {
    ASSERT_TRUE(run_command("/usr/bin/convert -size 256x58 xc:white -type palette PCX:'" +
                            dir.file("face.pcx") + "'"));
    rest_pointer();
    ASSERT_TRUE(keys_until({XK_F3}, selector_is("Select Avatar File")));
    enter_in_selector("face.pcx");
    ASSERT_TRUE(title_becomes(title_for("face.pcx", false)));
    rest_pointer();
    ASSERT_NO_FATAL_FAILURE(start_second({dir.file("face.pcx")}));
    ASSERT_TRUE(second_takes(XK_Return, [](const Shot &shot, std::string *why) {
        AlertBox box;
        *why = "the notice is still open";
        return !find_alert(shot, &box);
    }));
}

} // namespace
