// Leaving the editor: Esc asks "Want to quit?", or, with unsaved changes,
// only what to do with them; the window's close button asks only about
// unsaved changes; "No" and "Cancel" keep the editor as it was, the history
// files are gone after the end; the help window opens on F1 and closes on
// Esc without asking to quit.
#include <fstream>

#include "tests/e2e/editor_driver.h"

namespace {

class Exit : public EditorTest {
  protected:
    // The editor runs from its working directory, so the help text it reads
    // is the one lying there.
    Exit() {
        editor_binary = dir.copy_program_in(ZARVO_EDITOR_BINARY, "zarvo-avatar-editor");
    }
    void new_avatar() {
        rest_pointer();
        ASSERT_TRUE(keys_until({XK_F4}, title_is(title_for("", false))));
        capture_blank();
    }
    // One pixel drawn: the avatar is modified and has a history file.
    void modify() {
        pick_colour(RED);
        click_cell(10, 20, RED);
        ASSERT_TRUE(title_becomes(title_for("", true)));
        rest_pointer();
        EXPECT_FALSE(history_files().empty()) << "no history file while editing";
    }
    Check asks_to_quit(AlertBox *box = nullptr) const {
        return alert_is(2, {"Want to quit?"}, box);
    }
    Check asks_about_changes(AlertBox *box = nullptr) const {
        return alert_is(3, {"You have unsaved changes."}, box);
    }
};

TEST_F(Exit, EscAsksToQuitAndOnlyYesEnds) {
    ASSERT_TRUE(keys_until({XK_Escape}, asks_to_quit()));
    tap(XK_n);
    ASSERT_TRUE(wait_for(no_alert()));
    // Still running, with no second question in the way.
    new_avatar();
    EXPECT_TRUE(editor_responds());

    // Exit from the File menu asks the same.
    AlertBox box;
    choose(FILE_MENU, FILE_EXIT);
    ASSERT_TRUE(wait_for(asks_to_quit(&box)));
    click_button(box, 0); // Yes
    EXPECT_TRUE(editor_exits());
    EXPECT_TRUE(history_files().empty());
}

TEST_F(Exit, ModifiedAvatarIsAskedAboutAndTheHistoryFilesGo) {
    new_avatar();
    modify();

    // One question, about the changes.
    ASSERT_TRUE(keys_until({XK_Escape}, asks_about_changes()));
    tap(XK_Escape); // Cancel
    ASSERT_TRUE(wait_for(no_alert()));
    EXPECT_TRUE(editor_responds()) << "the Esc that cancelled asked again";
    EXPECT_EQ(title(), title_for("", true));

    AlertBox box;
    ASSERT_TRUE(keys_until({XK_Escape}, asks_about_changes(&box)));
    click_button(box, 1); // Discard
    EXPECT_TRUE(editor_exits());
    EXPECT_EQ(history_files(), std::vector<std::string>{});
}

TEST_F(Exit, CloseButtonWithNothingUnsavedClosesWithoutAQuestion) {
    new_avatar();
    press_close_button();
    EXPECT_TRUE(editor_exits());
    EXPECT_EQ(history_files(), std::vector<std::string>{});
}

TEST_F(Exit, CloseButtonAsksAboutUnsavedChanges) {
    new_avatar();
    modify();

    press_close_button();
    ASSERT_TRUE(wait_for(asks_about_changes()));
    tap(XK_Escape); // Cancel
    ASSERT_TRUE(wait_for(no_alert()));
    EXPECT_TRUE(editor_responds()) << "the Esc that answered asked again";

    press_close_button();
    ASSERT_TRUE(wait_for(asks_about_changes()));
    tap(XK_d); // Discard
    EXPECT_TRUE(editor_exits());
    EXPECT_EQ(history_files(), std::vector<std::string>{});
}

TEST_F(Exit, EnterAnswersWithTheDefaultButtonWhereverThePointerWent) {
    AlertBox box;
    ASSERT_TRUE(keys_until({XK_Escape}, asks_to_quit(&box)));
    // The pointer passes over "No" and leaves the box; Enter still answers,
    // with the default button, "Yes".
    pointer_to(dpy(), w, box.buttons[1].first, box.buttons[1].second);
    sleep_ms(150);
    rest_pointer();
    sleep_ms(150);
    tap(XK_Return);
    EXPECT_TRUE(editor_exits());
}

TEST_F(Exit, HelpOpensOnF1AndClosesWithoutAskingToQuit) {
    new_avatar();
    ASSERT_TRUE(keys_until({XK_F1}, help_is("ZARVO AVATAR EDITOR")));
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(no_help()));
    EXPECT_TRUE(editor_responds()) << "the Esc that closed the help asked to quit";
    EXPECT_TRUE(wait_for(no_alert()));

    // The help file is read again each time; "Okay" closes the window.
    std::ofstream(dir.file("avatar_editor.txt")) << "Fresh help words\n";
    choose(HELP_MENU, HELP_MANUAL);
    ASSERT_TRUE(wait_for(help_is("Fresh help words")));
    click(dpy(), w, 200, 418);
    ASSERT_TRUE(wait_for(no_help()));
    EXPECT_TRUE(editor_responds());
}

TEST_F(Exit, HelpTextScrollsWithTheArrowsAndPageKeysAtOnce) {
    new_avatar();
    ASSERT_TRUE(keys_until({XK_F1}, help_is("ZARVO AVATAR EDITOR")));
    // The pointer over the "Okay" button takes no focus from the text.
    pointer_to(dpy(), w, 200, 418);
    sleep_ms(150);
    const Check scrolled = [this](const Shot &s, std::string *why) {
        if (!help_is("")(s, why))
            return false;
        *why = "the help text still starts with its first line";
        return !help_is("ZARVO AVATAR EDITOR")(s, why);
    };
    tap(XK_Next);
    ASSERT_TRUE(wait_for(scrolled)) << "Page Down";
    tap(XK_Prior);
    ASSERT_TRUE(wait_for(help_is("ZARVO AVATAR EDITOR"))) << "Page Up";
    tap(XK_Down);
    ASSERT_TRUE(wait_for(scrolled)) << "Down";
    tap(XK_Up);
    ASSERT_TRUE(wait_for(help_is("ZARVO AVATAR EDITOR"))) << "Up";
    // Enter is still the "Okay" button's.
    tap(XK_Return);
    ASSERT_TRUE(wait_for(no_help()));
    EXPECT_TRUE(editor_responds());
}

} // namespace
