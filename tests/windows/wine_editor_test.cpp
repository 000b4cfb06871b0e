// The Windows build of the editor, as packed in its zip, run under Wine in a
// private X server: its window and layout, drawing, Save As through the
// system's save dialog, and the exit through the prompts.
#include "tests/e2e/editor_driver.h"

#include <dirent.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>

namespace {

class WineEditor : public EditorTest {
  protected:
    std::unique_ptr<Program> start_editor() override {
        // The program beside its data, as a user unpacks the zip.
        for (const char *name : {"zarvo-avatar-editor.exe", "zarvo.dat", "avatar_editor.txt"})
            dir.copy_in(std::string(ZARVO_WINDOWS_PACKAGE_DIR) + "/" + name, name);
        setenv("WINEPREFIX", ZARVO_WINE_PREFIX, 1);
        setenv("WINEDEBUG", "-all", 1);
        setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
        // The tests share the prefix one at a time: what an earlier editor
        // left behind is not this one's history.
        std::string rm = "rm -rf '" + history_root() + "'";
        EXPECT_EQ(system(rm.c_str()), 0);
        return std::make_unique<Program>(x, dir.path(), ZARVO_WINE,
                                         std::vector<std::string>{"zarvo-avatar-editor.exe"});
    }
    // The editor keeps its history under the user's local application data,
    // which Wine puts in the prefix under the Unix user's name.
    std::string history_root() const override {
        const struct passwd *pw = getpwuid(getuid());
        return std::string(ZARVO_WINE_PREFIX) + "/drive_c/users/" + (pw ? pw->pw_name : "") +
               "/AppData/Local/zarvo-avatar-editor";
    }
    // Wine starts its own services with the first program of the prefix.
    int start_timeout_ms() const override {
        return 60000;
    }

    // A window of the system's dialogs, found by its title.
    Window system_window(const std::string &title, int timeout_ms = 20000) {
        return find_window(dpy(), title, timeout_ms);
    }
    ::testing::AssertionResult window_closes(Window win, int timeout_ms = 10000) {
        long long deadline = now_ms() + timeout_ms;
        while (now_ms() < deadline) {
            XWindowAttributes attr;
            XSync(dpy(), False);
            if (!XGetWindowAttributes(dpy(), win, &attr) || attr.map_state != IsViewable)
                return ::testing::AssertionSuccess();
            sleep_ms(30);
        }
        return ::testing::AssertionFailure() << "\"" << window_title(dpy(), win) << "\" still open";
    }
    ::testing::AssertionResult file_appears(const std::string &name, int timeout_ms = 10000) {
        long long deadline = now_ms() + timeout_ms;
        while (now_ms() < deadline) {
            if (dir.exists(name))
                return ::testing::AssertionSuccess();
            sleep_ms(30);
        }
        return ::testing::AssertionFailure() << name << " not written";
    }
    // Allegro repeats a key held on Windows after a quarter of a second, and
    // a repeated Esc would answer the prompt it opened: keys are tapped, and
    // tapped again only when the editor shows no sign of them for a while.
    ::testing::AssertionResult tap_until(const std::vector<KeySym> &syms, const Check &taken) {
        ::testing::AssertionResult result = ::testing::AssertionFailure();
        for (int attempt = 0; attempt < 3 && !result; attempt++) {
            key_chord(dpy(), syms, 100);
            result = wait_for(taken, 5000);
        }
        return result;
    }
    // An alert button acts when it is let go, and under load a short press
    // can pass between two looks of the dialog: the button is held until the
    // box shows it pressed.
    ::testing::AssertionResult press_button(const AlertBox &box, int index) {
        if (index >= (int)box.buttons.size())
            return ::testing::AssertionFailure() << "no button " << index;
        Shot before = shot();
        pointer_to(dpy(), w, box.buttons[index].first, box.buttons[index].second);
        button_down(dpy(), 1);
        ::testing::AssertionResult pressed = wait_for([&](const Shot &s, std::string *why) {
            *why = "the button does not show the press";
            for (int y = box.y1; y <= box.y2; y++)
                for (int x = box.x1; x <= box.x2; x++)
                    if (s.at(x, y) != before.at(x, y))
                        return true;
            return false;
        });
        sleep_ms(100);
        button_up(dpy(), 1);
        sleep_ms(100);
        rest_pointer();
        return pressed;
    }
    // The names in the working folder, sorted.
    std::vector<std::string> file_names() const {
        std::vector<std::string> names;
        if (DIR *d = opendir(dir.path().c_str())) {
            while (struct dirent *e = readdir(d))
                names.push_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    Check window_shown(const std::string &title) const {
        return [this, title](const Shot &, std::string *why) {
            *why = "no window \"" + title + "\"";
            return find_window(dpy(), title, 0) != 0;
        };
    }
    void new_avatar() {
        choose(FILE_MENU, FILE_NEW);
        ASSERT_TRUE(title_becomes("Zarvo Avatar Editor - Untitled"));
        capture_blank();
    }
};

TEST_F(WineEditor, WindowShowsTheTitleAndTheLayout) {
    EXPECT_EQ(title(), "Zarvo Avatar Editor");
    int width = 0, height = 0;
    window_size(dpy(), w, &width, &height);
    EXPECT_EQ(width, 408);
    EXPECT_EQ(height, 440);
    EXPECT_TRUE(wait_for(tool_is(PENCIL_TOOL))) << "tool bar";
    // Palette cells in the game's colours.
    for (int i : {RED, YELLOW, GREEN, BLUE})
        EXPECT_TRUE(wait_for(pixel_is(343 + 8 * (i % 8) + 4, 81 + 8 * (i / 8) + 4, res.shown(i))))
            << "palette cell " << i;
}

TEST_F(WineEditor, ClickDrawsAndSaveAsWritesAPcxThroughTheSaveDialog) {
    new_avatar();
    pick_colour(RED);
    click_cell(10, 20, RED);
    pick_colour(BLUE);
    click_cell(40, 50, BLUE);
    FrameModel expected;
    expected.set(10, 20, RED);
    expected.set(40, 50, BLUE);
    ASSERT_TRUE(frame_shows(expected));
    ASSERT_TRUE(title_becomes("*Zarvo Avatar Editor - Untitled"));

    ASSERT_TRUE(tap_until({XK_Control_L, XK_F2}, window_shown("Save Avatar As")));
    Window save = system_window("Save Avatar As");
    ASSERT_NE(save, 0u) << "no save dialog; windows: "
                        << ::testing::PrintToString(window_titles(dpy()));
    // The file name field has the focus; keys go where the pointer is.
    int sw = 0, sh = 0;
    window_size(dpy(), save, &sw, &sh);
    pointer_to(dpy(), save, sw / 2, sh / 2);
    type_text(dpy(), "face");
    tap(XK_Return);
    ASSERT_TRUE(window_closes(save));
    rest_pointer();
    // The dialog gives the name the filter's extension.
    ASSERT_TRUE(file_appears("face.pcx"));
    ASSERT_TRUE(wait_for([this](const Shot &, std::string *why) {
        std::string t = title();
        *why = "title \"" + t + "\"";
        return t.rfind("Zarvo Avatar Editor - ", 0) == 0 && t.size() > 8 &&
               t.compare(t.size() - 8, 8, "face.pcx") == 0;
    }));

    ForeignPicture pic;
    ASSERT_TRUE(read_with_imagemagick(dir.file("face.pcx"), &pic));
    EXPECT_EQ(pic.width, 256);
    EXPECT_EQ(pic.height, 58);
    EXPECT_EQ(pic.depth, 8);
    EXPECT_EQ(pic.storage_class, "PseudoClass");
    EXPECT_EQ(pic.colormap.size(), 256u);
    EXPECT_EQ(pic.at(10, 20), res.shown(RED));
    EXPECT_EQ(pic.at(40, 50), res.shown(BLUE));
    EXPECT_EQ(pic.at(11, 20), pic.at(0, 0)) << "only the drawn pixels differ";

    // Save replaces the file it wrote, through the system's replace call,
    // and leaves nothing else beside it.
    std::string saved_title = title();
    std::vector<std::string> files_before = file_names();
    pick_colour(GREEN);
    click_cell(30, 30, GREEN);
    ASSERT_TRUE(title_becomes("*" + saved_title));
    ASSERT_TRUE(tap_until({XK_F2}, [this, saved_title](const Shot &, std::string *why) {
        *why = "title \"" + title() + "\"";
        return title() == saved_title;
    }));
    ForeignPicture replaced;
    ASSERT_TRUE(read_with_imagemagick(dir.file("face.pcx"), &replaced));
    EXPECT_EQ(replaced.at(30, 30), res.shown(GREEN));
    EXPECT_EQ(replaced.at(10, 20), res.shown(RED));
    EXPECT_EQ(file_names(), files_before);
}

TEST_F(WineEditor, EscAndThePromptsEndTheProgramAndRemoveTheHistory) {
    new_avatar();
    pick_colour(GREEN);
    click_cell(5, 5, GREEN);
    ASSERT_FALSE(history_files().empty()) << "the stroke left no undo step";

    AlertBox box;
    ASSERT_TRUE(tap_until({XK_Escape}, alert_is(2, {"Want to quit?"}, &box)));
    ASSERT_TRUE(press_button(box, 0)); // Yes
    ASSERT_TRUE(wait_for(alert_is(3, {"You have unsaved changes."}, &box)));
    ASSERT_TRUE(press_button(box, 1)); // Discard
    ASSERT_TRUE(editor_exits(20000));
    EXPECT_TRUE(history_files().empty()) << ::testing::PrintToString(history_files());
}

} // namespace
