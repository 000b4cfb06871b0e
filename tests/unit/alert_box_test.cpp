// The editor's alert boxes answer as Allegro's do: each button's letter, Enter
// on the first button, Esc the last; they are laid out as Allegro lays out
// its alerts and centred on the editor's picture, and give back what they
// covered.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "screen/layout.h"
#include "tests/support/headless.h"
#include "ui/dialog_pacing.h"
#include "ui/alert_box.h"
#include "ui/dialog_runner.h"
#include "ui/win95_theme.h"

namespace {

// Keys typed one at each wait of the alert, the first once it is drawn.
std::deque<int> typed;
// The picture the dialogs draw on, and a copy of it as the alert first showed.
BITMAP *picture;
BITMAP *while_open;

void type_next(int) {
    if (typed.empty())
        return;
    simulate_keypress(typed.front());
    typed.pop_front();
}

class Alerts : public ::testing::Test {
  protected:
    void SetUp() override {
        dialogs.open(scratch, type_next);
        picture = dialogs.picture;
    }
    void TearDown() override {
        dialogs.close();
        typed.clear();
    }
    ScratchDir scratch;
    DialogScreen dialogs;
};

enum { ENTER = (KEY_ENTER << 8) | 13, ESC = (KEY_ESC << 8) | 27 };

int letter(char c) {
    return ((KEY_A + (c - 'a')) << 8) | c;
}

TEST_F(Alerts, KeysAnswerAsInAllegrosAlerts) {
    struct Case {
        const char *name;
        int buttons;
        std::deque<int> keys;
        int answer;
    };
    const Case cases[] = {
        {"Enter: the first button has the focus", 3, {ENTER}, 1},
        {"the second button's letter", 3, {letter('d')}, 2},
        {"a letter typed in capitals", 3, {((KEY_C << 8) | 'C')}, 3},
        {"Esc: the last of three", 3, {ESC}, 3},
        {"Esc: the last of two", 2, {ESC}, 2},
        {"a letter of no button, then Esc", 2, {letter('q'), ESC}, 2},
        {"Tab to the second button, Enter", 2, {(KEY_TAB << 8) | 9, ENTER}, 2},
        {"the only button, with Esc", 1, {ESC}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        typed = c.keys;
        int answer = c.buttons == 3 ? editor_alert3(NULL, "You have unsaved changes.", NULL,
                                                    "&Save", "&Discard", "&Cancel", 's', 'd', 'c')
                     : c.buttons == 2
                         ? editor_alert(NULL, "Want to quit?", NULL, "&Yes", "&No", 'y', 'n')
                         : editor_alert("Could not open:", "face.pcx", NULL, "OK", NULL, 0, 0);
        EXPECT_EQ(answer, c.answer);
        EXPECT_TRUE(typed.empty()) << "the alert closed before every key was typed";
    }
}

TEST_F(Alerts, LaidOutAsAllegroDoesCentredOnThePictureAndGivesItBack) {
    // A picture with something on it, which the alert covers and gives back.
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++)
            putpixel(picture, x, y, (x / 7 + y / 5) % 2 ? 0 : 1);
    BITMAP *before = create_bitmap(WINDOW_W, WINDOW_H);
    blit(picture, before, 0, 0, 0, 0, WINDOW_W, WINDOW_H);
    while_open = create_bitmap(WINDOW_W, WINDOW_H);
    const char *longest = "It is a folder, not a file.";
    typed = {ENTER};
    // What the alert drew is kept at its first wait.
    dialog_pacing.wait_ms = [](int) {
        if (!typed.empty())
            blit(picture, while_open, 0, 0, 0, 0, WINDOW_W, WINDOW_H);
        type_next(0);
    };
    EXPECT_EQ(editor_alert("Could not open:", "/home/ann/faces/", longest, "OK", NULL, 0, 0), 1);

    // Allegro's sizes in units of the font: a space wide, a line high.
    int avg_w = text_length(font, " "), avg_h = text_height(font);
    int box_w = text_length(font, longest) + 4 * avg_w, box_h = 8 * avg_h;
    int x1 = (WINDOW_W - box_w) / 2, y1 = (WINDOW_H - box_h) / 2;
    int x1_found = WINDOW_W, y1_found = WINDOW_H, x2_found = -1, y2_found = -1;
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++)
            if (getpixel(while_open, x, y) != getpixel(before, x, y)) {
                x1_found = std::min(x1_found, x);
                y1_found = std::min(y1_found, y);
                x2_found = std::max(x2_found, x);
                y2_found = std::max(y2_found, y);
            }
    EXPECT_EQ(x1_found, x1);
    EXPECT_EQ(y1_found, y1);
    EXPECT_EQ(x2_found, x1 + box_w - 1);
    EXPECT_EQ(y2_found, y1 + box_h - 1);
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++)
            ASSERT_EQ(getpixel(picture, x, y), getpixel(before, x, y)) << x << ", " << y;
    destroy_bitmap(before);
    destroy_bitmap(while_open);
}

// Where the alert drew, as the pixels that differ from before.
struct Drawn {
    int x1 = WINDOW_W, y1 = WINDOW_H, x2 = -1, y2 = -1;
};

Drawn drawn_area(BITMAP *a, BITMAP *b) {
    Drawn d;
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++)
            if (getpixel(a, x, y) != getpixel(b, x, y)) {
                d.x1 = std::min(d.x1, x);
                d.y1 = std::min(d.y1, y);
                d.x2 = std::max(d.x2, x);
                d.y2 = std::max(d.y2, y);
            }
    return d;
}

// The text's ink in the strip of the box that row k of the alert takes.
std::vector<bool> row_ink(BITMAP *from, const Drawn &box, int k) {
    int avg_w = text_length(font, " "), avg_h = text_height(font);
    std::vector<bool> ink;
    for (int y = box.y1 + avg_h * (1 + k); y < box.y1 + avg_h * (2 + k); y++)
        for (int x = box.x1 + avg_w; x < box.x2 - avg_w; x++)
            ink.push_back(getpixel(from, x, y) == w95_theme.fg);
    return ink;
}

// Lines too wide for the window go on over more rows, so that the whole
// alert shows: between words, else after a folder separator, else between
// letters; the box grows to hold the rows.
TEST_F(Alerts, LinesTooWideForTheWindowGoOnOverMoreRows) {
    struct Case {
        const char *lines[3];
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {{"The undo history is off:",
          "/home/somebody/.local/state/zarvo-avatar-editor: other users can change it",
          "Undo and recovery after a crash are off."},
         {"The undo history is off:", "/home/somebody/.local/state/",
          "zarvo-avatar-editor: other users can change it",
          "Undo and recovery after a crash are off."}},
        {{"Could not write the undo history:",
          "The history's folder is on a disk that has no room left for it.", NULL},
         {"Could not write the undo history:", "The history's folder is on a disk that has no",
          "room left for it.", ""}},
        {{NULL, "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", "."},
         {"", "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrst", "uvwxyz", "."}},
    };
    while_open = create_bitmap(WINDOW_W, WINDOW_H);
    BITMAP *before = create_bitmap(WINDOW_W, WINDOW_H);
    int avg_h = text_height(font);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows[1]);
        clear_to_color(picture, 1);
        blit(picture, before, 0, 0, 0, 0, WINDOW_W, WINDOW_H);
        typed = {ENTER};
        dialog_pacing.wait_ms = [](int) {
            if (!typed.empty())
                blit(picture, while_open, 0, 0, 0, 0, WINDOW_W, WINDOW_H);
            type_next(0);
        };
        EXPECT_EQ(editor_alert(c.lines[0], c.lines[1], c.lines[2], "OK", NULL, 0, 0), 1);
        Drawn box = drawn_area(while_open, before);
        ASSERT_GE(box.x1, 0);
        EXPECT_GT(box.x1, 0) << "cut at the left edge";
        EXPECT_LT(box.x2, WINDOW_W - 1) << "cut at the right edge";
        EXPECT_EQ(box.y2 - box.y1 + 1, avg_h * ((int)c.rows.size() + 5));
        BITMAP *expected = create_bitmap(WINDOW_W, WINDOW_H);
        clear_to_color(expected, 1);
        for (size_t k = 0; k < c.rows.size(); k++) {
            textout_centre_ex(expected, font, c.rows[k].c_str(), (box.x1 + box.x2 + 1) / 2,
                              box.y1 + avg_h * (1 + (int)k), w95_theme.fg, -1);
            EXPECT_EQ(row_ink(while_open, box, (int)k), row_ink(expected, box, (int)k))
                << "row " << k << " is not \"" << c.rows[k] << "\"";
        }
        destroy_bitmap(expected);
    }
    destroy_bitmap(before);
    destroy_bitmap(while_open);
}

} // namespace
