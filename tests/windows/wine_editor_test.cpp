// The Windows build of the editor, as packed in its zip, run under Wine in a
// private X server: its window, layout and title, drawing, Save As through
// the system's save dialog, the exit through the prompts and Alt+F4, keys
// tapped faster than a frame, names outside the ANSI code page, pictures
// traded with other programs over the clipboard (a Windows program's PNG
// among them) and by dropping files, a folder, device or missing file named
// on the command line (told in Windows' words), the settings' folder, and
// its console twin, which never opens a window.
#include "tests/e2e/editor_driver.h"
#include "tests/e2e/x_peer.h"

#include <dirent.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// A drop-down menu's face.
const Rgb MENU_WHITE = palette_rgb(63, 63, 63);

// The words Windows' message table has for a file that is not there, as
// Windows and as Wine word them.
const std::vector<std::string> FILE_NOT_FOUND_WORDS = {"The system cannot find the file specified",
                                                       "File not found"};

bool says_file_not_found(const std::string &text) {
    for (const std::string &words : FILE_NOT_FOUND_WORDS)
        if (text.find(words) != std::string::npos)
            return true;
    return false;
}

class WineEditor : public EditorTest {
  protected:
    WineEditor() = default;
    // On an X screen of that size.
    WineEditor(int screen_w, int screen_h) : EditorTest(screen_w, screen_h) {}
    // The prefix's server and its desktop stay tied to the X server they
    // first showed on (each test has its own) and to its size for a while
    // after their last program: each test stops the server at its end, so
    // that the next one starts its own.
    void TearDown() override {
        EditorTest::TearDown();
        stop_wine_server();
    }
    void stop_wine_server() {
        setenv("WINEPREFIX", ZARVO_WINE_PREFIX, 1);
        EXPECT_EQ(system("wineserver -k 2>/dev/null; wineserver -w"), 0);
    }
    std::unique_ptr<Program> start_editor() override {
        // The program beside its data, as a user unpacks the zip.
        for (const char *name : {"zarvo-avatar-editor.exe", "zarvo.dat", "avatar_editor.txt"})
            dir.copy_in(std::string(ZARVO_WINDOWS_PACKAGE_DIR) + "/" + name, name);
        setenv("WINEPREFIX", ZARVO_WINE_PREFIX, 1);
        setenv("WINEDEBUG", "-all", 1);
        setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
        // The tests share the prefix one at a time: what an earlier editor
        // left behind is not this one's history.
        std::string rm = "rm -rf '" + history_root() + "' '" + settings_folder() + "'";
        EXPECT_EQ(system(rm.c_str()), 0);
        std::vector<std::string> args = {"zarvo-avatar-editor.exe"};
        args.insert(args.end(), editor_args.begin(), editor_args.end());
        return std::make_unique<Program>(x, dir.path(), ZARVO_WINE, args, wine_env);
    }
    // Wine turns Unix words into Windows' wide ones through the Unix locale.
    std::vector<std::pair<std::string, std::string>> wine_env;
    // The editor keeps its history under the user's local application data,
    // which Wine puts in the prefix under the Unix user's name.
    std::string history_root() const override {
        return local_app_data() + "/zarvo-avatar-editor";
    }
    // The user's local application data folder in the prefix, and as Windows
    // names it.
    virtual std::string local_app_data() const {
        return std::string(ZARVO_WINE_PREFIX) + "/drive_c/users/" + user_name() + "/AppData/Local";
    }
    // The editor's settings, in the user's roaming application data.
    static std::string settings_folder() {
        return std::string(ZARVO_WINE_PREFIX) + "/drive_c/users/" + user_name() +
               "/AppData/Roaming/zarvo-avatar-editor";
    }
    static std::string user_name() {
        const struct passwd *pw = getpwuid(getuid());
        return pw ? pw->pw_name : "";
    }
    static std::string windows_local_app_data() {
        return "C:\\users\\" + user_name() + "\\AppData\\Local";
    }
    // The title names the program alone until a document is open, and then
    // the document first: an avatar named on the command line may be open
    // before the window is first looked for.
    Window find_editor_window(int timeout_ms) override {
        Window found = 0;
        wait_until(
            [&] {
                found = find_window(dpy(), "Zarvo Avatar Editor", 0);
                if (!found)
                    found = find_window_ending(dpy(), " - Zarvo Avatar Editor", 0);
                return found != 0;
            },
            timeout_ms, 20);
        return found;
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
        auto closed = [&] {
            XWindowAttributes attr;
            XSync(dpy(), False);
            return !XGetWindowAttributes(dpy(), win, &attr) || attr.map_state != IsViewable;
        };
        if (wait_until(closed, timeout_ms))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << window_title(dpy(), win) << "\" still open";
    }
    ::testing::AssertionResult file_appears(const std::string &name, int timeout_ms = 10000) {
        if (wait_until([&] { return dir.exists(name); }, timeout_ms))
            return ::testing::AssertionSuccess();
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
    // An alert button acts when it is let go over it. Under Wine the editor
    // draws the pointer into its window and takes the pointer and the button
    // with a delay under load: the button face is watched only once the
    // pointer has settled on it, the button is held until the face shows the
    // press and a while more (the focus may show before the press, and the
    // press follows the pointer only once the editor has its place), and the
    // pointer stays until the face lets go. A press that the alert did not
    // act on (its text still stands) is made again.
    ::testing::AssertionResult press_button(const AlertBox &box, int index) {
        if (index >= (int)box.buttons.size())
            return ::testing::AssertionFailure() << "no button " << index;
        int cx = box.buttons[index].first, cy = box.buttons[index].second;
        auto face_differs = [cx, cy](const Shot &a, const Shot &b) {
            for (int y = cy - 6; y <= cy + 6; y++)
                for (int x = cx - 24; x <= cx + 24; x++)
                    if (a.at(x, y) != b.at(x, y))
                        return true;
            return false;
        };
        auto text_differs = [&box](const Shot &a, const Shot &b) {
            for (int y = box.text_top; y <= box.text_bottom; y++)
                for (int x = box.x1 + 4; x <= box.x2 - 4; x++)
                    if (a.at(x, y) != b.at(x, y))
                        return true;
            return false;
        };
        ::testing::AssertionResult acted = ::testing::AssertionFailure();
        for (int attempt = 0; attempt < 3 && !acted; attempt++) {
            pointer_to(dpy(), w, cx, cy);
            // The button's face at rest: the same in two looks 300 ms apart.
            Shot last;
            wait_until(
                [&] {
                    Shot now = shot();
                    bool steady = last.ok() && !face_differs(now, last);
                    last = std::move(now);
                    return steady;
                },
                6000, 300);
            Shot before = shot();
            button_down(dpy(), 1);
            ::testing::AssertionResult pressed = wait_for([&](const Shot &s, std::string *why) {
                *why = "the button does not show the press";
                return face_differs(s, before);
            });
            sleep_ms(600);
            Shot held = shot();
            button_up(dpy(), 1);
            if (!pressed) {
                acted = pressed;
                continue;
            }
            (void)wait_for([&](const Shot &s, std::string *why) {
                *why = "the button still shows the press";
                return face_differs(s, held);
            });
            acted = wait_for(
                [&](const Shot &s, std::string *why) {
                    *why = "the alert still stands";
                    return text_differs(s, before);
                },
                2000);
        }
        rest_pointer();
        return acted;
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
        ASSERT_TRUE(title_becomes("Untitled - Zarvo Avatar Editor"));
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
    ASSERT_TRUE(title_becomes("*Untitled - Zarvo Avatar Editor"));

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
    ASSERT_TRUE(wait_for(title_is("face.pcx - Zarvo Avatar Editor")));

    ForeignPicture pic;
    ASSERT_TRUE(read_with_imagemagick(dir.file("face.pcx"), &pic));
    ASSERT_TRUE(is_avatar_picture(pic));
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

    // Save As over it: the system's dialog asks before replacing the file,
    // and the editor does not ask a second time.
    pick_colour(BLUE);
    click_cell(31, 30, BLUE);
    ASSERT_TRUE(title_becomes("*" + saved_title));
    ASSERT_TRUE(tap_until({XK_Control_L, XK_F2}, window_shown("Save Avatar As")));
    save = system_window("Save Avatar As");
    ASSERT_NE(save, 0u);
    window_size(dpy(), save, &sw, &sh);
    pointer_to(dpy(), save, sw / 2, sh / 2);
    type_text(dpy(), "face");
    tap(XK_Return);
    Window ask = find_window(dpy(), "Save Avatar As", 10000, save);
    ASSERT_NE(ask, 0u) << "no question before replacing; windows: "
                       << ::testing::PrintToString(window_titles(dpy()));
    int aw = 0, ah = 0;
    window_size(dpy(), ask, &aw, &ah);
    pointer_to(dpy(), ask, aw / 2, ah / 2);
    tap(XK_y);
    ASSERT_TRUE(window_closes(save));
    rest_pointer();
    ASSERT_TRUE(wait_for([this, saved_title](const Shot &, std::string *why) {
        *why = "title \"" + title() + "\"";
        return title() == saved_title;
    }));
    ForeignPicture again;
    ASSERT_TRUE(read_with_imagemagick(dir.file("face.pcx"), &again));
    EXPECT_EQ(again.at(31, 30), res.shown(BLUE));
}

TEST_F(WineEditor, EscAndThePromptsEndTheProgramAndRemoveTheHistory) {
    new_avatar();
    pick_colour(GREEN);
    click_cell(5, 5, GREEN);
    ASSERT_FALSE(history_files().empty()) << "the stroke left no undo step";

    // With unsaved changes Esc asks once, about them.
    AlertBox box;
    ASSERT_TRUE(tap_until({XK_Escape}, alert_is(3, {"You have unsaved changes."}, &box)));
    ASSERT_TRUE(press_button(box, 1)); // Discard
    ASSERT_TRUE(editor_exits(20000));
    EXPECT_TRUE(history_files().empty()) << ::testing::PrintToString(history_files());
}

TEST_F(WineEditor, AltTapsOnTheBarOpenTheMenuEachTimeAndAltF4AsksAsTheCloseButton) {
    new_avatar();
    pick_colour(GREEN);
    click_cell(5, 5, GREEN);
    const Check menus_closed = [](const Shot &s, std::string *why) {
        *why = "a menu is still open";
        return s.at(8, 50) != MENU_WHITE;
    };
    // With the pointer resting on the bar beside its titles, each Alt tap
    // opens File, and Esc leaves no unseen menu that would take the next tap.
    point_at(300, 8);
    for (int tap = 1; tap <= 6; tap++) {
        key_tap(dpy(), XK_Alt_L, 120);
        ASSERT_TRUE(wait_for(drop_down_is(FILE_MENU))) << "tap " << tap << " opened no menu";
        key_tap(dpy(), XK_Escape, 120);
        ASSERT_TRUE(wait_for(menus_closed)) << "tap " << tap;
    }
    // Alt+F4 over the canvas asks about the unsaved changes as the close
    // button does, with no menu open behind the question.
    point_at(100, 200);
    AlertBox box;
    key_chord(dpy(), {XK_Alt_L, XK_F4}, 120);
    ASSERT_TRUE(wait_for(both(alert_is(3, {"You have unsaved changes."}, &box), menus_closed)));
    ASSERT_TRUE(press_button(box, 1)); // Discard
    ASSERT_TRUE(editor_exits(20000));
}

// With nothing unsaved, Esc still asks whether to quit (a stray key must
// not end the program) but Alt+F4 closes at once, as Windows programs do.
TEST_F(WineEditor, AltF4WithNothingUnsavedClosesWithoutAQuestionButEscAsks) {
    new_avatar();
    point_at(100, 200);
    AlertBox box;
    ASSERT_TRUE(tap_until({XK_Escape}, alert_is(2, {"Want to quit?"}, &box)));
    ASSERT_TRUE(press_button(box, 1)); // No
    ASSERT_TRUE(wait_for(no_alert()));
    point_at(100, 200);
    key_chord(dpy(), {XK_Alt_L, XK_F4}, 120);
    EXPECT_TRUE(editor_exits(20000)) << "Alt+F4 did not close the editor";
}

TEST_F(WineEditor, ASecondCopyOpensCascadedFromTheFirst) {
    // The first copy names its document in its title.
    new_avatar();
    auto origin = [this](Window win) {
        int ox = 0, oy = 0;
        Window child;
        XTranslateCoordinates(dpy(), win, DefaultRootWindow(dpy()), 0, 0, &ox, &oy, &child);
        return std::make_pair(ox, oy);
    };
    Program second(x, dir.path(), ZARVO_WINE, {"zarvo-avatar-editor.exe"}, wine_env);
    Window other = find_window(dpy(), "Zarvo Avatar Editor", start_timeout_ms(), w);
    ASSERT_NE(other, 0u) << "the second copy showed no window";
    // It moves off the first once its window is open: one title bar down
    // and as far right.
    std::pair<int, int> first = origin(w), moved;
    wait_until(
        [&] {
            moved = origin(other);
            return moved != first;
        },
        10000, 50);
    int dx = moved.first - first.first, dy = moved.second - first.second;
    EXPECT_EQ(dx, dy) << "first at " << first.first << "," << first.second;
    EXPECT_GE(dx, 16);
    EXPECT_LE(dx, 64);
}

// Names with a letter of the ANSI code page Wine gives the program (ä) and
// one that code page cannot hold (Ω).
const char NON_ANSI_PICTURE[] = "Gesicht-\xc3\xa4-\xce\xa9.pcx";
const char NON_ANSI_FOLDER[] = "Daten-\xce\xa9";
const std::vector<std::pair<std::string, std::string>> UTF8_LOCALE = {{"LC_ALL", "C.UTF-8"}};

// The editor started with such a name on its command line, naming an avatar
// in quadrants of four game colours made by ImageMagick and netpbm.
// Asked for a scale, the program's window is that many times the editor's
// size, every pixel an exact block, and the pointer acts where it is drawn;
// the scale changes while it runs.
class WineScaled : public WineEditor {
  protected:
    WineScaled() : WineEditor(1920, 1200) {
        scale = 2;
        editor_args = {"--scale", "2"};
    }
    // The environment names another roaming folder than the one the system
    // keeps for the user, as a script or an old set-up may leave it; the
    // setting lives in the registry's volatile part, which goes with the
    // server the test stops at its end.
    void SetUp() override {
        setenv("WINEPREFIX", ZARVO_WINE_PREFIX, 1);
        setenv("WINEDEBUG", "-all", 1);
        ASSERT_TRUE(run_command("mkdir -p '" + elsewhere() + "'"));
        ASSERT_TRUE(run_command("DISPLAY='" + x.name() +
                                "' '" ZARVO_WINE
                                "' reg add 'HKCU\\Volatile Environment' /v APPDATA /d "
                                "'C:\\users\\" +
                                user_name() + "\\Elsewhere' /f >/dev/null 2>&1"));
        WineEditor::SetUp();
    }
    static std::string elsewhere() {
        return std::string(ZARVO_WINE_PREFIX) + "/drive_c/users/" + user_name() + "/Elsewhere";
    }
};

TEST_F(WineScaled, WindowAtTheScaleAskedAndAClickDrawsTheCellUnderIt) {
    int width = 0, height = 0;
    window_size(dpy(), w, &width, &height);
    EXPECT_EQ(width, 816);
    EXPECT_EQ(height, 880);
    ASSERT_TRUE(wait_for(tool_is(PENCIL_TOOL))) << "tool bar";
    EXPECT_TRUE(shot().crisp()) << "a block of the window is not of one colour";
    new_avatar();
    pick_colour(RED);
    click_cell(10, 20, RED);
    FrameModel expected;
    expected.set(10, 20, RED);
    EXPECT_TRUE(frame_shows(expected));
    EXPECT_TRUE(shot().crisp());
    // The colour chosen is remembered, in the roaming application data the
    // system keeps for the user; the scale asked on the command line is not.
    std::string text;
    EXPECT_TRUE(wait_for([&text](const Shot &, std::string *why) {
        std::ifstream in(settings_folder() + "/settings.ini");
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        *why = "settings \"" + text + "\"";
        return text.find("left-colour=" + std::to_string(RED) + "\n") != std::string::npos;
    }));
    EXPECT_EQ(text.find("scale="), std::string::npos) << text;
    EXPECT_FALSE(std::ifstream(elsewhere() + "/zarvo-avatar-editor/settings.ini").good())
        << "the settings went where the environment points";

    // A scale change opens the window anew: Ctrl+- makes it the editor's own
    // size and Ctrl+= brings it back, each showing the drawing at once.
    auto width_is = [this](int wanted) {
        return [this, wanted](const Shot &, std::string *why) {
            int shown_w = 0, shown_h = 0;
            window_size(dpy(), w, &shown_w, &shown_h);
            *why = "the window is " + std::to_string(shown_w) + " wide";
            return shown_w == wanted;
        };
    };
    // Ctrl+- as a remote session or a macro tool sends it: press and
    // release at once, sooner than a frame, and only once.
    rest_pointer();
    key_flick(dpy(), {XK_Control_L, XK_minus});
    ASSERT_TRUE(wait_for(width_is(408)));
    scale = 1;
    EXPECT_TRUE(frame_shows(expected));
    rest_pointer();
    ASSERT_TRUE(tap_until({XK_Control_L, XK_equal}, width_is(816)));
    scale = 2;
    EXPECT_TRUE(frame_shows(expected));
    // The whole frame at once, its top row too: a line drawn while a copy to
    // the window is going on still reaches the window.
    EXPECT_TRUE(shot().crisp());
}

// At its first start the program takes its size from the desktop's: 2x on
// a 1920 x 1080 screen.
class WineLargeScreen : public WineEditor {
  protected:
    WineLargeScreen() : WineEditor(1920, 1080) {
        scale = 2;
    }
};

TEST_F(WineLargeScreen, FirstStartFitsTheDesktop) {
    int width = 0, height = 0;
    window_size(dpy(), w, &width, &height);
    EXPECT_EQ(width, 816);
    EXPECT_EQ(height, 880);
    EXPECT_TRUE(wait_for(tool_is(PENCIL_TOOL))) << "tool bar";
}

class WineNonAsciiCommandLine : public WineEditor {
  protected:
    WineNonAsciiCommandLine() {
        starts_empty = false;
        editor_args = {NON_ANSI_PICTURE};
        wine_env = UTF8_LOCALE;
    }
    void SetUp() override {
        ASSERT_TRUE(run_command(
            "cd '" + dir.path() + "' && /usr/bin/convert -size 256x58 xc:black +antialias" +
            quadrant_drawing(64, 58) + " -depth 8 start.ppm && ppmtopcx -8bit start.ppm > '" +
            NON_ANSI_PICTURE + "' 2>/dev/null && rm start.ppm"));
        WineEditor::SetUp();
    }
    // The quadrants quadrant_drawing(64, 58) draws.
    struct Quadrant {
        int x1, y1, index;
    };
    const Quadrant quadrants[4] = {{0, 0, RED}, {32, 0, BLUE}, {0, 29, GREEN}, {32, 29, YELLOW}};
};

TEST_F(WineNonAsciiCommandLine, TheNamedAvatarOpensAndSaveWritesItBack) {
    ASSERT_TRUE(wait_for(title_is(std::string(NON_ANSI_PICTURE) + " - Zarvo Avatar Editor")));
    FrameModel model;
    for (const Quadrant &q : quadrants)
        model.fill_rect(q.x1, q.y1, q.x1 + 31, q.y1 + 28, q.index);
    ASSERT_TRUE(frame_shows(model));

    std::string saved_title = title();
    std::vector<std::string> files_before = file_names();
    pick_colour(YELLOW);
    click_cell(10, 10, YELLOW);
    ASSERT_TRUE(title_becomes("*" + saved_title));
    ASSERT_TRUE(tap_until({XK_F2}, title_is(saved_title)));
    ForeignPicture saved;
    ASSERT_TRUE(read_with_imagemagick(dir.file(NON_ANSI_PICTURE), &saved));
    EXPECT_EQ(saved.width, 256);
    EXPECT_EQ(saved.height, 58);
    EXPECT_EQ(saved.at(10, 10), res.shown(YELLOW));
    EXPECT_EQ(saved.at(11, 10), res.shown(RED));
    EXPECT_EQ(saved.at(40, 40), res.shown(YELLOW));
    EXPECT_EQ(file_names(), files_before) << "the file is replaced, nothing left beside it";
}

// The user's local application data folder has such a name, as it has when
// the user's own name is outside the code page: the history lives there.
class WineNonAsciiHistory : public WineEditor {
  protected:
    WineNonAsciiHistory() {
        wine_env = UTF8_LOCALE;
    }
    std::string local_app_data() const override {
        return WineEditor::local_app_data() + "/" + NON_ANSI_FOLDER;
    }
    // Windows gives programs the folder from the session's environment in
    // the registry; the prefix's other tests keep the usual one. The tool
    // runs on the test's display: a Wine program started without one would
    // leave the prefix's desktop without one too.
    bool set_local_app_data(const std::string &windows_path) const {
        return run_command("DISPLAY='" + x.name() +
                           "' LC_ALL=C.UTF-8 '" ZARVO_WINE "' reg add 'HKCU\\Volatile Environment' "
                           "/v LOCALAPPDATA /d '" +
                           windows_path + "' /f >/dev/null 2>&1");
    }
    void SetUp() override {
        setenv("WINEPREFIX", ZARVO_WINE_PREFIX, 1);
        setenv("WINEDEBUG", "-all", 1);
        ASSERT_TRUE(run_command("mkdir -p '" + local_app_data() + "'"));
        ASSERT_TRUE(set_local_app_data(windows_local_app_data() + "\\" + NON_ANSI_FOLDER));
        WineEditor::SetUp();
    }
    // The setting lives in the registry's volatile part, which goes with the
    // server that the test stops at its end.
    // The text of the one state file of the histories, or "".
    std::string state_text() const {
        std::vector<std::string> texts = history_state_texts();
        return texts.empty() ? "" : texts[0];
    }
    Check state_says(const std::string &line) const {
        return [this, line](const Shot &, std::string *why) {
            std::string state = state_text();
            *why = "history " + ::testing::PrintToString(history_files()) + ", state \"" + state +
                   "\"";
            return state.find(line) != std::string::npos;
        };
    }
};

TEST_F(WineNonAsciiHistory, UndoStepsAndTheRecoveryStateAreKeptThere) {
    new_avatar();
    // The state file follows the document: unchanged, then changed.
    ASSERT_TRUE(wait_for(state_says("modified 0\n")));
    pick_colour(GREEN);
    click_cell(5, 5, GREEN);
    pick_colour(BLUE);
    click_cell(6, 5, BLUE);
    ASSERT_TRUE(wait_for(state_says("modified 1\n")));
    choose(EDIT_MENU, EDIT_UNDO);
    ASSERT_TRUE(wait_for(both(cell_is(6, 5, 0), cell_is(5, 5, GREEN))));
    choose(EDIT_MENU, EDIT_UNDO);
    ASSERT_TRUE(wait_for(cell_is(5, 5, 0)));
    choose(EDIT_MENU, EDIT_REDO);
    EXPECT_TRUE(wait_for(both(cell_is(5, 5, GREEN), cell_is(6, 5, 0))));
}

// Named on the command line like an avatar but no file: a folder, the
// device every name "nul" stands for on Windows, whatever its extension,
// and a name with an accent that nothing has. Each is told with its reason,
// in Windows' words where Windows has them, the name with its accent, and
// no avatar is open.
struct WineNotAFile {
    const char *name;
    const char *arg;
    bool folder;
    std::vector<std::string> reasons; // any of them
};

void PrintTo(const WineNotAFile &c, std::ostream *os) {
    *os << c.name;
}

const WineNotAFile wine_not_files[] = {
    {"Folder", "folder.pcx", true, {"Is a directory"}},
    {"Device", "nul.pcx", false, {"not a file but a device or a pipe"}},
    {"Missing", "Mon avatar \xC3\xBC.pcx", false, FILE_NOT_FOUND_WORDS},
};

class WineNotAFileAtStart : public WineEditor, public ::testing::WithParamInterface<WineNotAFile> {
  protected:
    WineNotAFileAtStart() {
        starts_empty = false;
        editor_args = {GetParam().arg};
        wine_env = UTF8_LOCALE;
    }
    void SetUp() override {
        if (GetParam().folder) {
            ASSERT_TRUE(run_command("mkdir '" + dir.file(GetParam().arg) + "'"));
        }
        WineEditor::SetUp();
    }
    // The path as the editor may show it: in full, as Windows names it
    // through Wine's drive Z: (whose letter Wine gives in either case), or
    // for a device the device's own name.
    std::vector<std::string> shown_paths(const WineNotAFile &c) const {
        std::vector<std::string> paths;
        for (char drive : {'Z', 'z'}) {
            std::string path = std::string(1, drive) + ":" + dir.file(c.arg);
            std::replace(path.begin(), path.end(), '/', '\\');
            paths.push_back(path);
        }
        if (std::string(c.arg) == "nul.pcx")
            paths.push_back("\\\\.\\nul");
        return paths;
    }
};

TEST_P(WineNotAFileAtStart, IsToldWithItsReason) {
    const WineNotAFile &c = GetParam();
    std::vector<Check> told;
    for (const std::string &path : shown_paths(c))
        for (const std::string &reason : c.reasons)
            told.push_back(alert_is(1, {"Could not read the avatar file:", path, reason}));
    ASSERT_TRUE(wait_for(
        [&](const Shot &s, std::string *why) {
            for (const Check &check : told)
                if (check(s, why))
                    return true;
            return false;
        },
        20000));
    EXPECT_EQ(title(), "Zarvo Avatar Editor") << "an avatar is open";
}

INSTANTIATE_TEST_SUITE_P(Kinds, WineNotAFileAtStart, ::testing::ValuesIn(wine_not_files),
                         [](const ::testing::TestParamInfo<WineNotAFile> &test) {
                             return std::string(test.param.name);
                         });

} // namespace

namespace {

// The Windows program trading pictures with the X programs beside Wine:
// Wine hands the Windows clipboard to the X CLIPBOARD and back as BMP, and
// an XDND drop on its window to the program as WM_DROPFILES. The editor
// starts with an avatar made by ImageMagick and netpbm, so that no stroke
// of the pencil (whose button Wine may let go late) comes before the
// select tool.
class WineExchange : public WineEditor {
  protected:
    WineExchange() {
        starts_empty = false;
        editor_args = {"face.pcx"};
    }
    void SetUp() override {
        // The quadrants, and cells (2, 1) to (3, 2) of the first face in
        // the colour of palette entry 0, which the editor reads as 0.
        Rgb zero = palette_rgb(res.pal63[0][0], res.pal63[0][1], res.pal63[0][2]);
        ASSERT_TRUE(run_command(
            "cd '" + dir.path() + "' && /usr/bin/convert -size 256x58 xc:black +antialias" +
            quadrant_drawing(256, 58) + " -fill 'rgb(" + std::to_string(zero.r) + "," +
            std::to_string(zero.g) + "," + std::to_string(zero.b) +
            ")' -draw 'rectangle 2,1 3,2' -depth 8 face.ppm && ppmtopcx -8bit face.ppm > "
            "face.pcx 2>/dev/null"));
        WineEditor::SetUp();
        ASSERT_TRUE(wait_for(title_is("face.pcx - Zarvo Avatar Editor")));
    }
    Check clipboard_offers(const std::string &target) const {
        return [this, target](const Shot &, std::string *why) {
            std::vector<std::string> offered = selection_targets(x.name(), "CLIPBOARD");
            *why = "the clipboard offers " + ::testing::PrintToString(offered);
            return std::find(offered.begin(), offered.end(), target) != offered.end();
        };
    }
    // A Windows program of the prefix, on the editor's display, puts the
    // file's bytes on the clipboard in the format named and ends.
    bool copied_by_windows_program(const std::string &format, const std::string &file) const {
        return run_command("cd '" + dir.path() + "' && DISPLAY='" + x.name() +
                           "' '" ZARVO_WINE "' '" ZARVO_CLIPBOARD_PUT "' " + format + " '" + file +
                           "' >/dev/null 2>&1");
    }
    ::testing::AssertionResult dropped(const std::string &path) {
        DropOutcome o = drop_uri_list(x.name(), w, 200, 200, file_uri(path) + "\r\n");
        if (!o.finished_accepted)
            return ::testing::AssertionFailure() << "drop not taken: " << o.why;
        return ::testing::AssertionSuccess();
    }
    // The first face after an 8 x 4 picture, blue left and green right, is
    // pasted at its own size: the face lies in the picture's red and green
    // quadrants, with cells (2, 1) to (3, 2) in colour 0.
    static FrameModel halves_pasted() {
        FrameModel pasted;
        pasted.fill_rect(0, 0, 63, 28, RED);
        pasted.fill_rect(0, 29, 63, 57, GREEN);
        pasted.fill_rect(2, 1, 3, 2, 0);
        pasted.fill_rect(0, 0, 3, 3, BLUE);
        pasted.fill_rect(4, 0, 7, 3, GREEN);
        return pasted;
    }
    // A w x h picture by ImageMagick in the editor's colours, left half
    // left, right half right.
    void halves(const std::string &file, int w, int h, int left, int right) {
        auto fill = [this](int i) {
            Rgb c = res.shown(i);
            return "'rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                   std::to_string(c.b) + ")'";
        };
        ASSERT_TRUE(run_command("cd '" + dir.path() + "' && /usr/bin/convert -size " +
                                std::to_string(w) + "x" + std::to_string(h) + " xc:none -fill " +
                                fill(left) + " -draw 'rectangle 0,0 " + std::to_string(w / 2 - 1) +
                                "," + std::to_string(h - 1) + "' -fill " + fill(right) +
                                " -draw 'rectangle " + std::to_string(w / 2) + ",0 " +
                                std::to_string(w - 1) + "," + std::to_string(h - 1) + "' " + file));
    }
};

TEST_F(WineExchange, CopyReachesOtherProgramsAndPasteTakesTheirPicture) {
    // A 3 x 2 selection from cell (1, 1): red with a see-through square.
    pick_tool(SELECT_TOOL);
    drag_cells({{1, 1}, {3, 2}}, selection_outline_row(block_x(1), block_x(1) + 4, block_y(1)),
               selection_outline_row(block_x(1), block_x(3) + 4, block_y(2) + 4));
    rest_pointer();
    ASSERT_TRUE(tap_until({XK_Control_L, XK_c}, clipboard_offers("image/bmp")));
    SelectionContents got;
    std::string why;
    // Under load Wine's bridge to the X clipboard now and then sends an
    // answer that never reaches the asking program: one that got none asks
    // again.
    ASSERT_TRUE(wait_until(
        [&] { return read_selection(x.name(), "CLIPBOARD", "image/bmp", &got, &why, 2000); }, 15000,
        50))
        << why;
    std::ofstream(dir.file("copied.bmp"), std::ios::binary) << got.bytes;
    ForeignPicture copied;
    ASSERT_TRUE(read_with_imagemagick(dir.file("copied.bmp"), &copied));
    ASSERT_EQ(copied.width, 3);
    ASSERT_EQ(copied.height, 2);
    // Without alpha, colour 0 is given in its palette colour.
    Rgb zero = palette_rgb(res.pal63[0][0], res.pal63[0][1], res.pal63[0][2]);
    for (int y = 0; y < 2; y++)
        for (int x0 = 0; x0 < 3; x0++)
            EXPECT_EQ(copied.at(x0, y), x0 == 0 ? res.shown(RED) : zero) << x0 << "," << y;

    // Another program's picture, newer than the copy, pasted at its own size.
    halves("BMP3:other.bmp", 8, 4, BLUE, GREEN);
    std::ifstream in(dir.file("other.bmp"), std::ios::binary);
    std::stringstream bmp;
    bmp << in.rdbuf();
    SelectionOwner other(x.name(), "CLIPBOARD", {{"image/bmp", bmp.str()}});
    ASSERT_TRUE(other.ok());
    EXPECT_TRUE(tap_until({XK_Control_L, XK_v}, frame_is(halves_pasted(), 0, true)));
}

// Another Windows program copies after the editor did: its picture, in the
// registered "PNG" format alone, is what Paste takes, not the editor's older
// copy; its text is no picture, which Paste says.
TEST_F(WineExchange, APngCopiedByAWindowsProgramIsPastedAndTextIsToldNoPicture) {
    pick_tool(SELECT_TOOL);
    drag_cells({{1, 1}, {3, 2}}, selection_outline_row(block_x(1), block_x(1) + 4, block_y(1)),
               selection_outline_row(block_x(1), block_x(3) + 4, block_y(2) + 4));
    rest_pointer();
    ASSERT_TRUE(tap_until({XK_Control_L, XK_c}, clipboard_offers("image/bmp")));

    halves("PNG32:other.png", 8, 4, BLUE, GREEN);
    ASSERT_TRUE(copied_by_windows_program("PNG", "other.png"));
    ASSERT_TRUE(tap_until({XK_Control_L, XK_v}, frame_is(halves_pasted(), 0, true)));

    std::ofstream(dir.file("words.txt")) << "not a picture";
    ASSERT_TRUE(copied_by_windows_program("text", "words.txt"));
    AlertBox box;
    ASSERT_TRUE(
        tap_until({XK_Control_L, XK_v}, alert_is(1, {"The clipboard holds no picture."}, &box)));
    ASSERT_TRUE(press_button(box, 0));
    EXPECT_TRUE(frame_shows(halves_pasted(), 0, true))
        << "the paste that found no picture changed the face";
}

TEST_F(WineExchange, DroppedAvatarOpensAndDroppedPictureComesIn) {
    ASSERT_TRUE(run_command("cd '" + dir.path() + "' && cp face.pcx other.pcx"));
    halves("BMP3:picture.bmp", 32, 29, YELLOW, GREEN);
    ASSERT_TRUE(dropped(dir.file("other.pcx")));
    ASSERT_TRUE(wait_for(title_is("other.pcx - Zarvo Avatar Editor")));
    std::string opened = title();

    ASSERT_TRUE(dropped(dir.file("picture.bmp")));
    FrameModel stretched;
    stretched.fill_rect(0, 0, 31, 57, YELLOW);
    stretched.fill_rect(32, 0, 63, 57, GREEN);
    EXPECT_TRUE(frame_shows(stretched));
    EXPECT_TRUE(title_becomes("*" + opened));
}

} // namespace

namespace {

// The console twin of the zip under Wine, as a script on Windows runs it,
// without a display and in a server of its own: a server started for a
// console program keeps no display for the window programs after it.
class WineConsoleTwin : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char *name : {"zarvo-avatar-editor-console.exe", "zarvo.dat"})
            dir.copy_in(std::string(ZARVO_WINDOWS_PACKAGE_DIR) + "/" + name, name);
        setenv("WINEPREFIX", ZARVO_WINE_PREFIX, 1);
        setenv("WINEDEBUG", "-all", 1);
        setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
        stop_server();
        display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
        unsetenv("DISPLAY");
    }
    void TearDown() override {
        stop_server();
        if (!display.empty())
            setenv("DISPLAY", display.c_str(), 1);
    }
    static void stop_server() {
        EXPECT_EQ(system("wineserver -k 2>/dev/null; wineserver -w"), 0);
    }
    // Runs the program to its end (a window it opened would keep it from
    // ending), with Windows' line ends made Unix ones.
    Finished run(const std::vector<std::string> &words) {
        Finished f;
        EXPECT_TRUE(run_to_end(ZARVO_WINE, words, dir.path(), &f, 120000)) << "did not end";
        for (std::string *text : {&f.out, &f.err})
            text->erase(std::remove(text->begin(), text->end(), '\r'), text->end());
        return f;
    }
    Workdir dir{false};
    std::string display;
};

// /? and -? answer with the usage, which names the program by its own file
// name and offers only the forms without a window; what needs the window
// is refused with the editor's name; a missing file is told in Windows'
// words. Nothing waits for a display.
TEST_F(WineConsoleTwin, HelpAnswersAndWhatNeedsTheWindowIsRefused) {
    const std::string twin = "zarvo-avatar-editor-console.exe";
    dir.copy_in(std::string(ZARVO_WINDOWS_PACKAGE_DIR) + "/" + twin, "avatar-tool.exe");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out_starts, err_has;
    };
    const std::string usage = "Usage: zarvo-avatar-editor-console --export-png OUT.png";
    const Case cases[] = {
        {{twin, "/?"}, 0, usage, ""},
        {{twin, "-?"}, 0, usage, ""},
        {{twin, "--help"}, 0, usage, ""},
        {{"avatar-tool.exe", "/?"}, 0, "Usage: avatar-tool --export-png OUT.png", ""},
        {{twin, "face.pcx"},
         2,
         "",
         "zarvo-avatar-editor-console: this program has no window: open 'face.pcx' with "
         "zarvo-avatar-editor.exe\n"},
        {{twin},
         2,
         "",
         "zarvo-avatar-editor-console: this program has no window: the editor opens with "
         "zarvo-avatar-editor.exe\n"},
        {{twin, "--scale", "2"}, 2, "", "this program has no window"},
        {{"avatar-tool.exe", "face.pcx"}, 2, "", "avatar-tool: this program has no window"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Finished f = run(c.args);
        EXPECT_EQ(f.status, c.status) << f.err;
        EXPECT_EQ(f.out.compare(0, c.out_starts.size(), c.out_starts), 0) << f.out;
        EXPECT_NE(f.err.find(c.err_has), std::string::npos) << f.err;
        if (c.status == 0) {
            EXPECT_EQ(f.out.find("[OPTION]... [FILE]"), std::string::npos) << f.out;
            EXPECT_EQ(f.out.find("--scale"), std::string::npos) << f.out;
        }
    }

    // A missing file, in the system's words and not the C library's.
    Finished f = run({twin, "--check", "missing.pcx"});
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(f.err.rfind("zarvo-avatar-editor-console: could not read missing.pcx: ", 0), 0u)
        << f.err;
    EXPECT_TRUE(says_file_not_found(f.err)) << f.err;
    EXPECT_EQ(f.err.find("No such file or directory"), std::string::npos) << f.err;
}

// Four PNG pictures made by ImageMagick become an avatar, which it finds
// valid and exports as a PNG that ImageMagick reads back at 4x; a wrong
// command line gets status 2.
TEST_F(WineConsoleTwin, BatchCommandLineImportsChecksAndExports) {
    EditorResources res;
    ASSERT_TRUE(res.ok);
    auto rgb = [&](int i) {
        Rgb c = res.shown(i);
        return "'rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
               std::to_string(c.b) + ")'";
    };
    const int colours[4] = {RED, GREEN, BLUE, YELLOW};
    std::vector<std::string> args = {"zarvo-avatar-editor-console.exe", "--import"};
    for (int i = 0; i < 4; i++) {
        std::string name = "face" + std::to_string(i) + ".png";
        ASSERT_TRUE(run_command("cd '" + dir.path() + "' && /usr/bin/convert -size 32x29 xc:" +
                                rgb(colours[i]) + " PNG32:" + name));
        args.push_back(name);
    }
    args.insert(args.end(), {"--output", "made.pcx", "--dither", "diffusion"});
    Finished f = run(args);
    ASSERT_EQ(f.status, 0) << f.err;

    f = run({"zarvo-avatar-editor-console.exe", "--check", "made.pcx", "face0.png"});
    EXPECT_EQ(f.status, 1) << f.err;
    EXPECT_EQ(f.out, "made.pcx: ok\nface0.png: a PNG picture, not a PCX file\n");

    f = run({"zarvo-avatar-editor-console.exe", "--export-png", "pain.png", "--export-scale", "4",
             "--face", "pain", "made.pcx"});
    ASSERT_EQ(f.status, 0) << f.err;
    ForeignPicture pain;
    ASSERT_TRUE(read_with_imagemagick(dir.file("pain.png"), &pain));
    EXPECT_EQ(pain.width, 256);
    EXPECT_EQ(pain.height, 232);
    EXPECT_EQ(pain.at(0, 0), res.shown(BLUE));
    EXPECT_EQ(pain.at(255, 231), res.shown(BLUE));

    f = run(
        {"zarvo-avatar-editor-console.exe", "--export-png", "x.png", "--face", "grin", "made.pcx"});
    EXPECT_EQ(f.status, 2);
    EXPECT_NE(f.err.find("--face must be normal, happy, pain or upset, not 'grin'"),
              std::string::npos)
        << f.err;
}

} // namespace
