// What the editor remembers between runs: a second start comes back at the
// window's scale, the grid and the colours of the first, the first start
// has a visible left colour, and File > Recent opens the avatars saved
// before, telling and dropping one that is gone.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/e2e/editor_driver.h"

namespace {

// A screen where the first start fits the window at 2x.
class Remembered : public EditorTest {
  protected:
    Remembered() : EditorTest(1920, 1200) {
        scale = 2;
    }
    Remembered(int screen_w, int screen_h) : EditorTest(screen_w, screen_h) {
        scale = 2;
    }
    void new_avatar() {
        rest_pointer();
        ASSERT_TRUE(keys_until({XK_F4}, title_is(title_for("", false))));
    }
    std::string settings_text() const {
        std::ifstream in(dir.file(".config/zarvo-avatar-editor/settings.ini"));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    Check settings_say(const std::string &line) const {
        return [this, line](const Shot &, std::string *why) {
            *why = "settings \"" + settings_text() + "\"";
            return settings_text().find(line + "\n") != std::string::npos;
        };
    }
    // Esc, the question, Yes: the editor ends.
    void quit() {
        AlertBox box;
        ASSERT_TRUE(keys_until({XK_Escape}, alert_is(2, {"Want to quit?"}, &box)));
        click_button(box, 0);
        ASSERT_TRUE(editor_exits());
    }
    // The editor again, in the same folder with the same configuration.
    void start_again(int new_scale) {
        scale = new_scale;
        editor = start_editor();
        w = find_window(dpy(), "Zarvo Avatar Editor", start_timeout_ms());
        ASSERT_NE(w, 0u) << editor->stderr_text();
        ASSERT_TRUE(wait_for(pixel_is(150, 200, palette_rgb(0, 0, 16)), start_timeout_ms()));
        rest_pointer();
    }
    Check swatches_are(Rgb left, Rgb right) const {
        int x = 408 - res.panel_width;
        return both(pixel_is(x + 17, 64, left), pixel_is(x + 51, 64, right));
    }
    // The darkest visible colour as the eye sees it, from the palette.
    int darkest_colour() const {
        int best = 1;
        auto light = [this](int i) {
            return 299 * res.pal63[i][0] + 587 * res.pal63[i][1] + 114 * res.pal63[i][2];
        };
        for (int i = 2; i < 256; i++)
            if (light(i) < light(best))
                best = i;
        return best;
    }
    // File > Recent > entry 1, by the menus' letters.
    void choose_first_recent() {
        open_menu(FILE_MENU);
        tap(XK_r);
        tap(XK_1);
    }
};

TEST_F(Remembered, SecondStartComesBackAtTheScaleGridAndColoursOfTheFirst) {
    // The first start: the darkest colour on the left, see-through on the right.
    Rgb see_through = shot().at(408 - res.panel_width + 51, 64);
    ASSERT_TRUE(wait_for(swatches_are(res.shown(darkest_colour()), see_through)));
    EXPECT_EQ(settings_text(), "") << "nothing to remember yet";

    ASSERT_TRUE(keys_until({XK_Control_L, XK_minus}, [this](const Shot &, std::string *why) {
        int width = 0, height = 0;
        window_size(dpy(), w, &width, &height);
        *why = "window " + std::to_string(width) + "x" + std::to_string(height);
        return width == 408 && height == 440;
    }));
    scale = 1;
    rest_pointer();
    // Written at once: a crash from here on keeps the scale.
    EXPECT_TRUE(wait_for(settings_say("scale=1")));
    new_avatar();
    // A grid line runs down the first column of every cell but the first.
    const int line_x = block_x(20), line_y = block_y(10) + 2;
    Rgb bare = shot().at(line_x, line_y);
    Check grid_off = pixel_is(line_x, line_y, bare);
    Check grid_on = [&](const Shot &s, std::string *why) {
        *why = "no grid line";
        return s.at(line_x, line_y) != bare;
    };
    ASSERT_TRUE(keys_until({XK_g}, grid_on));
    pick_colour(RED, 1);
    pick_colour(BLUE, 3);
    quit();
    EXPECT_NE(settings_text().find("grid=1\n"), std::string::npos) << settings_text();

    start_again(1);
    int width = 0, height = 0;
    window_size(dpy(), w, &width, &height);
    EXPECT_EQ(width, 408);
    EXPECT_EQ(height, 440);
    EXPECT_TRUE(wait_for(swatches_are(res.shown(RED), res.shown(BLUE))));
    // The grid is on: G turns it off, and the settings say so at the end.
    new_avatar();
    EXPECT_TRUE(wait_for(grid_on));
    ASSERT_TRUE(keys_until({XK_g}, grid_off));
    quit();
    EXPECT_NE(settings_text().find("grid=0\n"), std::string::npos) << settings_text();
}

TEST_F(Remembered, RecentOpensAnAvatarOfAnEarlierRunAndDropsOneThatIsGone) {
    for (const char *name : {"one.pcx", "two.pcx"}) {
        new_avatar();
        pick_colour(name[0] == 'o' ? RED : BLUE);
        click_cell(10, 20, name[0] == 'o' ? RED : BLUE);
        // The second starts in the folder the first was saved in.
        ASSERT_TRUE(keys_until({XK_Control_L, XK_F2}, selector_is("Save Avatar As")));
        enter_in_selector(name);
        ASSERT_TRUE(title_becomes(title_for(name, false)));
    }
    quit();
    ASSERT_EQ(unlink(dir.file("two.pcx").c_str()), 0);

    start_again(2);
    choose_first_recent();
    ASSERT_TRUE(wait_for(alert_is(1, {"The avatar file is no longer there:", dir.file("two.pcx"),
                                      "It is taken off the Recent list."})));
    tap(XK_Return);
    ASSERT_TRUE(wait_for(no_alert()));
    EXPECT_EQ(settings_text().find("two.pcx"), std::string::npos) << settings_text();

    choose_first_recent();
    ASSERT_TRUE(title_becomes(title_for("one.pcx", false)));
    EXPECT_TRUE(wait_for(cell_is(10, 20, RED)));
}

TEST_F(Remembered, ADamagedSettingsFileIsToldAndTheEditorStartsAfresh) {
    editor.reset();
    // A short folder, so that the message shows the file's path whole.
    char config[] = "/tmp/zXXXXXX";
    ASSERT_NE(mkdtemp(config), nullptr);
    std::string folder = std::string(config) + "/zarvo-avatar-editor";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string damaged = "\x89PNG\r\n\x1a\n" + std::string(64, '\0');
    std::ofstream(folder + "/settings.ini") << damaged;
    editor = std::make_unique<Program>(
        x, dir.path(), editor_binary, editor_args,
        std::vector<std::pair<std::string, std::string>>{{"XDG_CONFIG_HOME", config}});
    w = find_window(dpy(), "Zarvo Avatar Editor", start_timeout_ms());
    ASSERT_NE(w, 0u) << editor->stderr_text();
    AlertBox box;
    EXPECT_TRUE(
        wait_for(alert_is(1,
                          {"Settings set aside as settings.ini.damaged:", folder + "/settings.ini",
                           "It is not a settings file of this editor."},
                          &box),
                 start_timeout_ms()));
    click_button(box, 0);
    ASSERT_TRUE(wait_for(no_alert()));
    // As at the first start; the file is kept whole beside the new one.
    EXPECT_TRUE(wait_for(pixel_is(408 - res.panel_width + 17, 64, res.shown(darkest_colour()))));
    std::ifstream kept(folder + "/settings.ini.damaged");
    std::ostringstream kept_text;
    kept_text << kept.rdbuf();
    EXPECT_EQ(kept_text.str(), damaged);
    run_command("rm -rf '" + std::string(config) + "'");
}

// A scale chosen on a larger screen: the window opens at the largest that
// fits this one, and the status line says why. One that fits the whole
// screen, if not nine tenths of it, is kept.
TEST_F(Remembered, ARememberedScaleTooLargeForTheScreenIsMadeToFitAndTold) {
    editor.reset();
    std::ofstream(dir.file(".config/zarvo-avatar-editor/settings.ini"))
        << "[zarvo-avatar-editor settings]\nscale=4\n";
    start_again(2);
    int width = 0, height = 0;
    window_size(dpy(), w, &width, &height);
    EXPECT_EQ(width, 816);
    EXPECT_EQ(height, 880);
    EXPECT_TRUE(wait_for(status_is({"4\xC3\x97 no longer", "fits the", "screen: 2\xC3\x97"})));
    // What was chosen is still remembered, for a larger screen again.
    sleep_ms(500);
    std::string why;
    EXPECT_TRUE(settings_say("scale=4")(shot(), &why)) << why;
}

class RememberedOnALargerScreen : public Remembered {
  protected:
    RememberedOnALargerScreen() : Remembered(2560, 1440) {}
};

TEST_F(RememberedOnALargerScreen, ARememberedScaleThatFitsTheWholeScreenIsKept) {
    // 3x is 1224 x 1320: on a 2560 x 1440 screen, more than nine tenths high.
    editor.reset();
    std::ofstream(dir.file(".config/zarvo-avatar-editor/settings.ini"))
        << "[zarvo-avatar-editor settings]\nscale=3\n";
    start_again(3);
    int width = 0, height = 0;
    window_size(dpy(), w, &width, &height);
    EXPECT_EQ(width, 1224);
    EXPECT_EQ(height, 1320);
    EXPECT_TRUE(wait_for(status_is({})));
}

} // namespace
