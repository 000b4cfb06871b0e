// The dialog layer without a display: the GUI hooks and theme colours, the
// runner's clean-up, the tall edit field, the menu bar rules, dialog extents
// drawing a dialog into a picture, and Alt let go alone opening the menus.
#include <allegro.h>
#include <gtest/gtest.h>

#include <stdint.h>

#include <algorithm>

#include <vector>

#include "app/logic_clock.h"
#include "screen/layout.h"
#include "ui/win95_theme.h"
#include "tests/support/headless.h"
#include "ui/dialog_pacing.h"
#include "ui/dialog_runner.h"
#include "ui/edit_field.h"
#include "ui/menu_player.h"

namespace {

// The clock reading that fake_time returns, so that a test can let seconds pass without waiting.
uint64_t fake_now = 0;
uint64_t fake_time(void) {
    return fake_now;
}

// Gives each test the game's palette, the themed GUI hooks and a memory bitmap in place of the
// screen, with no key or button down.
class Dialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        start_headless_allegro();
        start_headless_gui();
        scratch.copy_from_run_dir("zarvo.dat");
        // The part after # names an object inside the data file. Only its palette is wanted, so
        // the picture is freed at once.
        BITMAP *p = load_pcx("zarvo.dat#c9a00-00_pcx", pal);
        ASSERT_NE(p, nullptr);
        destroy_bitmap(p);
        set_palette(pal);
        install_gui_hooks();
        target = create_bitmap(408, 440);
        clear_to_color(target, 0);
        // Allegro acquires the screen around every object's drawing.
        screen = target;
        clear_keybuf();
        // key[], mouse_b and menu_hold are globals that the menu bar rules read, so leftovers from
        // another test would change the outcome.
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
        mouse_b = 0;
        menu_hold = MENU_HOLD_NONE;
    }
    void TearDown() override {
        // Cleared before the bitmap goes, so that Allegro's global does not point at freed memory.
        screen = NULL;
        destroy_bitmap(target);
        logic_clock_reset();
    }
    // Palette components run from 0 to 63, so the grey 48, 48, 48 is 192 on the 8-bit scale.
    bool colour_is(int index, int r63, int g63, int b63) const {
        return pal[index].r == r63 && pal[index].g == g63 && pal[index].b == b63;
    }

    ScratchDir scratch;
    PALETTE pal;
    BITMAP *target = nullptr;
};

// A null proc ends a dialog array. The value also serves object_at as a blank to fill in.
const DIALOG END = {NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL};

// Colours, flags, d1, d2 and dp stay zero or null; a test sets those it needs afterwards.
DIALOG object_at(DIALOG_PROC proc, int x, int y, int w, int h) {
    DIALOG d = END;
    d.proc = proc;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    return d;
}

// Allegro's own dialogs, such as alert and the file selector, draw through these global procedure
// pointers, so replacing them is enough to theme those dialogs too.
TEST_F(Dialogs, HooksThemeAllegrosOwnDialogsWithTheThemeColours) {
    EXPECT_EQ(gui_shadow_box_proc, w95_shadow_box_proc);
    EXPECT_EQ(gui_button_proc, w95_button_proc);
    EXPECT_EQ(gui_ctext_proc, w95_ctext_proc);
    EXPECT_EQ(gui_text_list_proc, w95_text_list_proc);
    EXPECT_EQ(gui_edit_proc, edit_field_proc);
    EXPECT_TRUE(colour_is(gui_fg_color, 0, 0, 0));
    EXPECT_TRUE(colour_is(gui_bg_color, 48, 48, 48));
    EXPECT_TRUE(colour_is(gui_mg_color, 32, 32, 32));
    EXPECT_TRUE(colour_is(w95_theme.white, 63, 63, 63));
    EXPECT_TRUE(colour_is(w95_theme.title, 0, 0, 32));
}

// Centred on the window by the extents of all its objects; one larger than
// the picture keeps its top-left corner, where its title is, inside it.
TEST_F(Dialogs, CentringSpansEveryObject) {
    struct Case {
        std::vector<DIALOG> objects;
        int width, height;
    };
    // The sizes cover objects that extend the bounds on different sides. In the third case x runs
    // from 10 to 40 and y from 40 to 90, giving 30 x 50, though neither object is that large. The
    // last two exceed a 408 x 440 picture in one direction only.
    std::vector<Case> cases = {
        {{object_at(d_box_proc, 0, 0, 100, 10), object_at(d_box_proc, 0, 20, 101, 5)}, 101, 25},
        {{object_at(d_box_proc, 0, 0, 101, 10), object_at(d_box_proc, 50, 0, 50, 10)}, 101, 10},
        {{object_at(d_box_proc, 30, 40, 10, 10), object_at(d_box_proc, 10, 60, 5, 30)}, 30, 50},
        {{object_at(d_box_proc, 0, 0, 408, 440)}, 408, 440},
        {{object_at(d_box_proc, 20, 30, 500, 300)}, 500, 300},
        {{object_at(d_box_proc, -5, -5, 300, 600)}, 300, 600},
    };
    BITMAP *picture = gui_get_screen();
    // Without a GUI screen the window's constant size stands in.
    int window_w = picture ? picture->w : WINDOW_W, window_h = picture ? picture->h : WINDOW_H;
    for (Case &c : cases) {
        // The terminator has to be there before the call, as the objects are walked until a null
        // proc.
        c.objects.push_back(END);
        centre_on_window(c.objects.data());
        // The bounds are measured again from the moved objects, starting from the first. Unchanged
        // width and height show that the objects moved together.
        int x1 = c.objects[0].x, y1 = c.objects[0].y;
        int x2 = x1 + c.objects[0].w, y2 = y1 + c.objects[0].h;
        for (const DIALOG &d : c.objects) {
            if (!d.proc)
                break;
            x1 = std::min(x1, d.x);
            y1 = std::min(y1, d.y);
            x2 = std::max(x2, d.x + d.w);
            y2 = std::max(y2, d.y + d.h);
        }
        EXPECT_EQ(x2 - x1, c.width);
        EXPECT_EQ(y2 - y1, c.height);
        // In a picture 408 wide, a dialog of 101 starts at 307 / 2 = 153. One of 500 would start
        // at -46 and is held at 0.
        EXPECT_EQ(x1, std::max(0, (window_w - c.width) / 2)) << c.width << " x " << c.height;
        EXPECT_EQ(y1, std::max(0, (window_h - c.height) / 2)) << c.width << " x " << c.height;
    }
}

// The fourth object lies behind the terminator and has colours of its own, so a loop that runs too
// far overwrites 7 and 8.
TEST_F(Dialogs, FgAndBgAreSetUpToTheTerminator) {
    DIALOG d[] = {object_at(d_box_proc, 0, 0, 1, 1), object_at(d_box_proc, 0, 0, 1, 1), END,
                  object_at(d_box_proc, 0, 0, 1, 1)};
    d[3].fg = 7;
    d[3].bg = 8;
    set_dialog_fg_bg(d, 2, 23);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(d[i].fg, 2);
        EXPECT_EQ(d[i].bg, 23);
    }
    EXPECT_EQ(d[3].fg, 7) << "past the end of the dialog";
    EXPECT_EQ(d[3].bg, 8);
}

// What an observer object saw of the dialog while it ran.
struct Seen {
    int first_y, first_h, second_y, second_h;
    // Counts the idle messages since seen was last cleared; one per run is expected, as the
    // observer closes the dialog at the first.
    int idles;
};
Seen seen;
// Must point at the running dialog before it starts. The observer reads objects 1 and 2, so the
// array needs both even where a test does not care about them.
DIALOG *observed;

// Records the edit fields' geometry at the first idle moment, leaves a typed
// key behind, and closes the dialog.
int observer_proc(int msg, DIALOG *d, int c) {
    (void)d;
    (void)c;
    if (msg != MSG_IDLE)
        return D_O_K;
    // The geometry has to be copied now, while the dialog runs, because the runner puts the fields
    // back when it ends.
    seen = {observed[1].y, observed[1].h, observed[2].y, observed[2].h, ++seen.idles};
    // The key stays unread in the buffer, which lets a later check see whether the runner empties
    // it.
    simulate_keypress('q');
    return D_CLOSE;
}

// The first edit field gains three pixels above and below: y 10 becomes 7 and height 20 becomes
// 26. The second keeps its size, and after the run the array must hold the original numbers again.
TEST_F(Dialogs, TallEditFieldGrowsWhileItsDialogRunsOnlyOnce) {
    static char first[32] = "first", second[32] = "second";
    DIALOG d[] = {object_at(observer_proc, 0, 0, 1, 1), object_at(edit_field_proc, 10, 10, 100, 20),
                  object_at(edit_field_proc, 10, 40, 100, 20), END};
    // For an edit field d1 is the greatest text length, which must leave room in the 32-byte
    // buffers for the closing zero.
    d[1].d1 = d[2].d1 = 20;
    d[1].dp = first;
    d[2].dp = second;
    observed = d;
    seen = {};
    run_dialog(d, -1);
    ASSERT_EQ(seen.idles, 1);
    EXPECT_EQ(seen.first_y, 7);
    EXPECT_EQ(seen.first_h, 26);
    EXPECT_EQ(seen.second_y, 40) << "only one field is enlarged";
    EXPECT_EQ(seen.second_h, 20);
    EXPECT_EQ(d[1].y, 10);
    EXPECT_EQ(d[1].h, 20);
    EXPECT_EQ(d[2].y, 40);
    EXPECT_EQ(d[2].h, 20);
    // Back at 0, so the next dialog is free to enlarge a field of its own.
    EXPECT_EQ(edit_grown, 0);

    // The next dialog enlarges its field again.
    seen = {};
    // The same array runs again. Had the first run left y at 7, the field would now start at 4.
    run_dialog(d, -1);
    EXPECT_EQ(seen.first_y, 7);
    EXPECT_EQ(d[1].y, 10);
}

// A field whose whole text is selected: what each key and a click leave.
TEST_F(Dialogs, SelectedFieldTextIsReplacedEmptiedOrKeptForEditing) {
    struct Case {
        const char *name;
        // MSG_UCHAR carries a character. MSG_CHAR carries a scan code in the high byte, with a low
        // byte of 0 for the keys used here.
        int msg, c;
        const char *text;
        int caret;
    };
    const Case cases[] = {
        {"a typed character replaces it", MSG_UCHAR, 'x', "x", 1},
        {"Backspace empties it", MSG_CHAR, KEY_BACKSPACE << 8, "", 0},
        {"Delete empties it", MSG_CHAR, KEY_DEL << 8, "", 0},
        {"Left keeps it, the caret at its start", MSG_CHAR, KEY_LEFT << 8, "face", 0},
        {"Home keeps it, the caret at its start", MSG_CHAR, KEY_HOME << 8, "face", 0},
        {"Right keeps it, the caret at its end", MSG_CHAR, KEY_RIGHT << 8, "face", 4},
        {"End keeps it, the caret at its end", MSG_CHAR, KEY_END << 8, "face", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char text[32] = "face";
        DIALOG d[] = {object_at(edit_field_proc, 10, 10, 100, 20), END};
        d[0].d1 = 30;
        d[0].dp = text;
        // The caret starts in the middle of "face", so neither an expected 0 nor an expected 4 can
        // be a leftover.
        d[0].d2 = 2;
        d[0].flags = D_SELECTED | D_GOTFOCUS;
        object_message(&d[0], c.msg, c.c);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(d[0].d2, c.caret);
        EXPECT_FALSE(d[0].flags & D_SELECTED) << "still selected";
        // Once kept, the next key edits at the caret.
        object_message(&d[0], MSG_UCHAR, 'y');
        // The expected text is built from the case: a caret at 4 gives "facey", one at 0 gives
        // "yface", and after the typed x it is "xy".
        EXPECT_EQ(std::string(text), std::string(c.text).insert((size_t)c.caret, "y"));
    }

    // Shown selected: white on navy, no caret; then black on white.
    char text[32] = "face";
    DIALOG d[] = {object_at(edit_field_proc, 10, 10, 100, 20), END};
    d[0].d1 = 30;
    d[0].dp = text;
    d[0].flags = D_SELECTED | D_GOTFOCUS;
    // The text is centred in the field's height: a font 8 pixels high would start at 10 + 12 / 2 =
    // 16.
    int top = 10 + (20 - text_height(font)) / 2, left = 10 + EDIT_INSET;
    // Counts the pixels of one colour in the rows of the text, from column x1 to x2 inclusive.
    auto count = [&](int x1, int x2, int colour) {
        int n = 0;
        for (int y = top; y < top + text_height(font); y++)
            for (int x = x1; x <= x2; x++)
                n += getpixel(target, x, y) == colour;
        return n;
    };
    int text_right = left + text_length(font, "face") - 1;
    object_message(&d[0], MSG_DRAW, 0);
    EXPECT_GT(count(left, text_right, w95_theme.title), 0);
    EXPECT_GT(count(left, text_right, w95_theme.title_text), 0);
    // The highlight has to end with the text, so the columns from there to the field's inner edge
    // may hold no navy.
    EXPECT_EQ(count(text_right + 1, 10 + 100 - EDIT_INSET - 1, w95_theme.title), 0)
        << "the line beyond the text is not white";
    object_message(&d[0], MSG_CLICK, 0);
    EXPECT_FALSE(d[0].flags & D_SELECTED) << "a click keeps the text for editing";
    EXPECT_STREQ(text, "face");
    // A message changes only the field's state and flags as far as this test relies on it; the
    // picture is drawn afresh before it is counted again.
    object_message(&d[0], MSG_DRAW, 0);
    EXPECT_EQ(count(left, text_right, w95_theme.title), 0);
}

TEST_F(Dialogs, AfterTheDialogOnlyModifiersStayDownAndNoTicksAreDue) {
    // The source counts 6000 units a second and the clock runs at 60 ticks a second, so a tick is
    // 100 units.
    logic_clock_set_time_source(fake_time, 6000);
    fake_now = 0;
    logic_clock_start(60);
    // 60000 units would make 600 ticks due at once if the clock were not brought up to date after
    // the dialog.
    fake_now = 6000 * 10; // ten seconds in the dialog
    const int modifiers[] = {KEY_LSHIFT,   KEY_RSHIFT, KEY_LCONTROL,
                             KEY_RCONTROL, KEY_ALT,    KEY_ALTGR};
    // All keys are set down, so those the runner clears and those it keeps can be told apart by
    // the list above.
    for (int k = 0; k < KEY_MAX; k++)
        key[k] = 1;
    // The two boxes are there because the observer reads the geometry of objects 1 and 2.
    DIALOG d[] = {object_at(observer_proc, 0, 0, 1, 1), object_at(d_box_proc, 0, 0, 1, 1),
                  object_at(d_box_proc, 0, 0, 1, 1), END};
    observed = d;
    seen = {};
    dialog_pacing.after_dialog = logic_clock_resync; // as start-up sets it
    run_dialog(d, -1);
    // The hook is global, so it is taken out again before other tests run their dialogs.
    dialog_pacing.after_dialog = NULL;
    ASSERT_EQ(seen.idles, 1);

    for (int k = 0; k < KEY_MAX; k++) {
        bool modifier =
            std::find(std::begin(modifiers), std::end(modifiers), k) != std::end(modifiers);
        EXPECT_EQ(key[k] != 0, modifier) << "key " << k;
    }
    // The observer's q was still waiting when the dialog closed.
    EXPECT_FALSE(keypressed()) << "the dialog's typing is not left in the buffer";
    EXPECT_EQ(logic_clock_now() - logic_clock.ticks_done, 0) << "ten seconds of ticks due";
    EXPECT_EQ(menu_hold, MENU_HOLD_NONE);
}

TEST_F(Dialogs, MenuBarRules) {
    // Allegro's mouse_obj is -1 when the pointer is over no object.
    enum { NONE = -1 };
    struct Case {
        const char *name;
        std::vector<int> keys;
        int button;
        // A hold of 1 comes from a letter and 2 from a mouse button; 0 is no hold.
        int hold_before, mouse_obj_before;
        // The scan code sits in the high byte with no character below it, as Allegro reports Alt
        // with a letter: KEY_F is 6, so 0x0600.
        int press; // simulated key press, 0 for none
        int hold_after, mouse_obj_after;
        int close;
    };
    // AltGr with a title's letter stands for Alt with it, whatever titles
    // the bar has: a title added to it (View) gets its letter too.
    static MENU no_items[] = {{NULL, NULL, NULL, 0, NULL}};
    static MENU titles[] = {
        {(char *)"&File", NULL, no_items, 0, NULL},  {(char *)"&Edit", NULL, no_items, 0, NULL},
        {(char *)"&Image", NULL, no_items, 0, NULL}, {(char *)"&View", NULL, no_items, 0, NULL},
        {(char *)"&Help", NULL, no_items, 0, NULL},  {NULL, NULL, NULL, 0, NULL}};
    DIALOG bar[] = {object_at(w95_menu_proc, 0, 0, 408, 16), END};
    bar[0].dp = titles;
    // A rule that opens a menu leaves mouse_obj at 0, the bar's own index, so the key reaches the
    // bar. An existing hold keeps the bar without a new press, and the bar closes once there is no
    // hold and neither Alt nor AltGr is down. With E and F both down, File wins because it stands
    // first in the bar.
    const std::vector<Case> cases = {
        {"AltGr+F opens File", {KEY_ALTGR, KEY_F}, 0, 0, NONE, 0x0600, 1, 0, 0},
        {"AltGr+I opens Image", {KEY_ALTGR, KEY_I}, 0, 0, NONE, 0x0900, 1, 0, 0},
        {"AltGr+V opens View", {KEY_ALTGR, KEY_V}, 0, 0, NONE, 0x1600, 1, 0, 0},
        {"AltGr+H", {KEY_ALTGR, KEY_H}, 0, 0, NONE, 0x0800, 1, 0, 0},
        {"File is tested before Edit", {KEY_ALTGR, KEY_E, KEY_F}, 0, 0, NONE, 0x0600, 1, 0, 0},
        {"AltGr+S simulates nothing", {KEY_ALTGR, KEY_S}, 0, 0, NONE, 0, 0, NONE, 0},
        {"a letter without AltGr holds", {KEY_E}, 0, 0, NONE, 0, 1, 0, 0},
        {"held already: no second press", {KEY_ALTGR, KEY_H}, 0, 1, NONE, 0, 1, 0, 0},
        {"letter hold outlasts the pointer", {}, 0, 1, NONE, 0, 1, NONE, 0},
        {"button holds", {}, 1, 0, NONE, 0, 2, NONE, 0},
        {"button released", {}, 0, 2, NONE, 0, 0, NONE, 1},
        // Once the menus have closed, a pointer resting on the bar keeps it
        // no longer: the bar alone would take the next keys.
        {"pointer resting on the bar", {}, 0, 0, 0, 0, 0, 0, 1},
        {"Alt holds", {KEY_ALT}, 0, 0, NONE, 0, 0, NONE, 0},
        {"nothing holds", {}, 0, 0, NONE, 0, 0, NONE, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
        for (int k : c.keys)
            key[k] = 1;
        mouse_b = c.button;
        menu_hold = c.hold_before;
        clear_keybuf();
        // Zeroed, with just the dialog and the object under the pointer filled in for the rules to
        // work on.
        DIALOG_PLAYER player = {};
        player.dialog = bar;
        player.mouse_obj = c.mouse_obj_before;
        EXPECT_EQ(apply_menu_bar_rules(&player), c.close);
        EXPECT_EQ(menu_hold, c.hold_after);
        EXPECT_EQ(player.mouse_obj, c.mouse_obj_after);
        if (c.press) {
            ASSERT_TRUE(keypressed());
            EXPECT_EQ(readkey(), c.press);
        }
        // Holds for the cases with a press too: the one key was read above and no second may
        // follow it.
        EXPECT_FALSE(keypressed());
    }
}

MENU bar_file_items[] = {{(char *)"&Open", NULL, NULL, 0, NULL}, {NULL, NULL, NULL, 0, NULL}};
// Edit is disabled so that the picture shows both ways of drawing a title.
MENU bar_items[] = {{(char *)"&File", NULL, bar_file_items, 0, NULL},
                    {(char *)"&Edit", NULL, bar_file_items, D_DISABLED, NULL},
                    {NULL, NULL, NULL, 0, NULL}};

TEST_F(Dialogs, MenuBarPictureIsTheThemedBar) {
    DIALOG bar[] = {object_at(w95_menu_proc, 0, 0, 408, 16), END};
    bar[0].dp = bar_items;
    ASSERT_TRUE(is_menu_bar_dialog(bar));
    // The returned bitmap belongs to the caller, which destroys it at the end.
    BITMAP *picture = render_dialog_to_bitmap(bar);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 408);
    EXPECT_EQ(picture->h, 16);

    // The bar drawn directly by its procedure is the reference.
    BITMAP *reference = create_bitmap(408, 16);
    clear_to_color(reference, 0);
    // The procedure draws to Allegro's global screen, so that is pointed at the reference for
    // these three messages and then put back.
    screen = reference;
    object_message(bar, MSG_START, 0);
    object_message(bar, MSG_DRAW, 0);
    object_message(bar, MSG_END, 0);
    screen = target;
    // One count over 408 x 16 pixels gives one failure instead of thousands.
    int differ = 0;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 408; x++)
            differ += getpixel(picture, x, y) != getpixel(reference, x, y);
    EXPECT_EQ(differ, 0);

    // A flat grey bar; "File" in black, the disabled "Edit" embossed. The
    // titles are laid out as Allegro does: 16 pixels wider than the text.
    const W95Theme &t = w95_theme;
    // With a font 8 pixels wide, File would end at 1 + 32 + 16 = 49 and Edit at 49 + 32 + 16 = 97.
    int file_end = 1 + text_length(font, "File") + 16;
    int edit_end = file_end + text_length(font, "Edit") + 16;
    int black = 0, disabled_black = 0, shadow = 0, white = 0, other = 0;
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 408; x++) {
            int p = getpixel(picture, x, y);
            // Where a pixel lies decides what its colour means. Black outside File counts against
            // the disabled title, and shadow or white outside Edit falls through to other, so a
            // border or a stray line would be noticed.
            bool in_file = x < file_end, in_edit = x >= file_end && x < edit_end;
            if (p == t.fg)
                (in_file ? black : disabled_black)++;
            else if (p == t.mg && in_edit)
                shadow++;
            else if (p == t.white && in_edit)
                white++;
            else if (p != t.bg)
                other++;
        }
    }
    EXPECT_GT(black, 20);
    EXPECT_EQ(disabled_black, 0);
    EXPECT_GT(shadow, 20);
    EXPECT_GT(white, 20);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(getpixel(picture, 407, 15), t.bg);

    // Placed elsewhere, the picture holds the same bar.
    DIALOG moved[] = {object_at(w95_menu_proc, 20, 30, 408, 16), END};
    moved[0].dp = bar_items;
    BITMAP *again = render_dialog_to_bitmap(moved);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->w, 408);
    ASSERT_EQ(again->h, 16);
    differ = 0;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 408; x++)
            differ += getpixel(picture, x, y) != getpixel(again, x, y);
    EXPECT_EQ(differ, 0);
    // Rendering redirects the drawing for a while; a target left changed would send later drawing
    // to the wrong bitmap.
    EXPECT_EQ(screen, target) << "drawing goes back where it went";
    EXPECT_EQ(gui_get_screen(), target);

    destroy_bitmap(again);
    destroy_bitmap(reference);
    destroy_bitmap(picture);
}

int choices = 0;
// D_CLOSE travels back through the menu to the bar's result, where the Alt test looks for it.
int count_choice(void) {
    choices++;
    return D_CLOSE;
}
MENU alt_file_items[] = {{(char *)"&Open", count_choice, NULL, 0, NULL},
                         {NULL, NULL, NULL, 0, NULL}};
MENU alt_bar_items[] = {{(char *)"&File", NULL, alt_file_items, 0, NULL},
                        {NULL, NULL, NULL, 0, NULL}};

int other_choices = 0;
int count_other_choice(void) {
    other_choices++;
    return D_CLOSE;
}
// Two items with separate counters, so a test can tell which of them was lit when Enter came.
MENU turn_items[] = {{(char *)"&Clockwise", count_choice, NULL, 0, NULL},
                     {(char *)"C&ounter-Clockwise", count_other_choice, NULL, 0, NULL},
                     {NULL, NULL, NULL, 0, NULL}};
MENU image_items[] = {{(char *)"&Turn", NULL, turn_items, 0, NULL}, {NULL, NULL, NULL, 0, NULL}};
// Bar, Image and Turn make three levels, the least that lets a submenu be opened from an open
// menu.
MENU image_bar_items[] = {{(char *)"&Image", NULL, image_items, 0, NULL},
                          {NULL, NULL, NULL, 0, NULL}};

TEST_F(Dialogs, SubmenuOpenedWithAKeyStartsOnItsFirstItem) {
    DIALOG bar[] = {object_at(w95_menu_proc, 0, 0, 408, 16), END};
    bar[0].dp = image_bar_items;
    // Well away from the bar, so that the pointer does not light an item in place of the keys.
    mouse_x = 300;
    mouse_y = 300;
    struct Case {
        // The first Down lights Turn. In the last case a second Down, given inside the submenu,
        // moves on to Counter-Clockwise; were nothing lit on opening, it would land on Clockwise
        // instead.
        std::vector<int> keys; // typed after I has opened the Image menu
        int first, other;
    };
    const Case cases[] = {
        // Right opens Turn with Clockwise lit: Enter chooses it at once.
        {{KEY_DOWN << 8, KEY_RIGHT << 8, (KEY_ENTER << 8) | 13}, 1, 0},
        {{KEY_DOWN << 8, (KEY_ENTER << 8) | 13, (KEY_ENTER << 8) | 13}, 1, 0},
        {{KEY_DOWN << 8, KEY_RIGHT << 8, KEY_DOWN << 8, (KEY_ENTER << 8) | 13}, 0, 1},
    };
    for (const Case &c : cases) {
        clear_keybuf();
        // The keys are queued beforehand because the click message runs the menu's own loop and
        // returns only when the menus have closed.
        simulate_keypress('i');
        for (int k : c.keys)
            simulate_keypress(k);
        // Whatever is left open closes.
        for (int i = 0; i < 3; i++)
            simulate_keypress((KEY_ESC << 8) | 27);
        // Cleared for each case, since the counters are shared with the other menu test.
        choices = other_choices = 0;
        object_message(bar, MSG_START, 0);
        object_message(bar, MSG_CLICK, 0);
        object_message(bar, MSG_END, 0);
        EXPECT_EQ(choices, c.first) << ::testing::PrintToString(c.keys);
        EXPECT_EQ(other_choices, c.other) << ::testing::PrintToString(c.keys);
    }
    // Escapes that no menu needed may still be waiting and would reach the next test.
    clear_keybuf();
}

TEST_F(Dialogs, AltLetGoAloneOpensTheFirstMenu) {
    // Before each update: the key events the keyboard reports (bit 7 for a
    // release), what is down, and the message the bar gets.
    struct Step {
        // Events are what the keyboard callback hears, keys is what key[] shows. They are given
        // apart because a key can go down and up between two updates and leave no trace in key[].
        std::vector<int> events, keys;
        int button, msg;
    };
    struct Case {
        const char *name;
        Step start;
        std::vector<Step> steps;
        int opens;
    };
    // Added to a scan code to mark a release.
    const int UP = 0x80;
    // The step that may open the menu: Alt is released, nothing is down and the bar is idle.
    const Step alt_up = {{KEY_ALT | UP}, {}, 0, MSG_IDLE};
    const Step alt_start = {{KEY_ALT}, {KEY_ALT}, 0, MSG_START};
    // A menu opens only if Alt was pressed as the bar started and let go with no other key or
    // button in between. The case with Alt down but no press event stands for an Alt that was
    // already used, so its release must do nothing.
    const std::vector<Case> cases = {
        {"Alt let go", alt_start, {{{}, {KEY_ALT}, 0, MSG_IDLE}, alt_up}, 1},
        {"AltGr let go",
         {{KEY_ALTGR}, {KEY_ALTGR}, 0, MSG_START},
         {{{KEY_ALTGR | UP}, {}, 0, MSG_IDLE}},
         1},
        {"Alt still down", alt_start, {{{}, {KEY_ALT}, 0, MSG_IDLE}}, 0},
        {"Alt with an arrow",
         alt_start,
         {{{KEY_RIGHT}, {KEY_ALT, KEY_RIGHT}, 0, MSG_IDLE}, alt_up},
         0},
        {"Alt with a key that came and went between updates",
         alt_start,
         {{{KEY_RIGHT, KEY_RIGHT | UP}, {KEY_ALT}, 0, MSG_IDLE}, alt_up},
         0},
        {"Alt with a click", alt_start, {{{}, {KEY_ALT}, 1, MSG_IDLE}, alt_up}, 0},
        {"Ctrl+Alt", {{KEY_LCONTROL, KEY_ALT}, {KEY_LCONTROL, KEY_ALT}, 0, MSG_START}, {alt_up}, 0},
        {"Alt held over a click on the bar", {{KEY_ALT}, {KEY_ALT}, 1, MSG_START}, {alt_up}, 0},
        {"Alt down since before the last menu", {{}, {KEY_ALT}, 0, MSG_START}, {alt_up}, 0},
        {"opened without Alt", {{}, {}, 0, MSG_START}, {{{}, {}, 0, MSG_IDLE}}, 0},
    };
    DIALOG bar[] = {object_at(w95_menu_proc, 0, 0, 408, 16), END};
    bar[0].dp = alt_bar_items;
    mouse_x = 300;
    mouse_y = 300;
    // The callback is called directly below in place of a real keyboard, so it has to be installed
    // by now.
    ASSERT_NE(keyboard_lowlevel_callback, nullptr) << "the menu bar does not follow the keyboard";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Before: both Alt keys up and another key typed.
        for (int scancode : {KEY_ALT | UP, KEY_ALTGR | UP, (int)KEY_SPACE, KEY_SPACE | UP})
            keyboard_lowlevel_callback(scancode);
        // Typed ahead: once the File menu is open, Down and Enter choose Open.
        clear_keybuf();
        // Waiting in the buffer before the steps begin, because an opened menu reads its keys
        // inside the idle message that opened it.
        simulate_keypress(KEY_DOWN << 8);
        simulate_keypress((KEY_ENTER << 8) | 13);
        choices = 0;
        int result = D_O_K;
        std::vector<Step> steps = c.steps;
        // The start step goes through the same loop as the others, with the message MSG_START.
        steps.insert(steps.begin(), c.start);
        for (const Step &st : steps) {
            for (int scancode : st.events)
                keyboard_lowlevel_callback(scancode);
            // key[] and mouse_b are set after the events and before the message, so the bar sees
            // the state that goes with them.
            for (int k = 0; k < KEY_MAX; k++)
                key[k] = 0;
            for (int k : st.keys)
                key[k] = 1;
            mouse_b = st.button;
            // Results are gathered with OR so that a D_CLOSE from one step is not lost to the
            // next.
            result |= object_message(bar, st.msg, 0);
        }
        object_message(bar, MSG_END, 0);
        EXPECT_EQ(choices, c.opens);
        // Choosing Open closes the bar; in the cases that open nothing the bar must not ask to
        // close.
        EXPECT_EQ(result & D_CLOSE, c.opens ? D_CLOSE : 0);
    }
    // Where no menu opened, Down and Enter are still in the buffer.
    clear_keybuf();
}

} // namespace
