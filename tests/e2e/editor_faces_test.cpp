// Drawing four expressions of one face, as a person does it: the digit keys
// show the faces, O shows a ghost of the Normal face under another one, Y
// mirrors every stroke about the centre line and shows the line, and a
// letter chooses a tool, named in the status line over the tool bar.
#include <allegro.h>

#include "tests/e2e/editor_driver.h"

namespace {

const Rgb WHITE = palette_rgb(63, 63, 63);
const Rgb BLACK = palette_rgb(0, 0, 0);

// Screen columns of the mirror axis: the last of cell 31, the first of cell 32.
const int AXIS_LEFT = 8 + 5 * 32 - 1, AXIS_RIGHT = AXIS_LEFT + 1;

class Faces : public EditorTest {
  protected:
    void new_avatar() {
        rest_pointer();
        ASSERT_TRUE(keys_until({XK_F4}, title_is(title_for("", false))));
        capture_blank();
    }
    // The frame strip shows face i as the current one, in green.
    Check face_shown(int i) const {
        return pixel_is(71 + 85 * i, 428, blank.at(71, 428));
    }
    // The canvas block of cell (cx, cy) holds the ghost of colour i: i on
    // every other screen pixel, the canvas of the blank window between.
    Check ghost_at(int cx, int cy, int i) const {
        return [this, cx, cy, i](const Shot &s, std::string *why) {
            for (int py = block_y(cy); py < block_y(cy) + ZOOM; py++)
                for (int px = block_x(cx); px < block_x(cx) + ZOOM; px++) {
                    Rgb want = (px + py) % 2 == 0 ? res.shown(i) : blank.at(px, py);
                    if (s.at(px, py) != want) {
                        *why = "no ghost at (" + std::to_string(px) + ", " + std::to_string(py) +
                               "): " + to_string(s.at(px, py));
                        return false;
                    }
                }
            return true;
        };
    }
    // Both axis columns show black and white dashes from the canvas's top
    // to its bottom, or, when shown is false, what the blank window shows.
    Check axis(bool shown) const {
        return [this, shown](const Shot &s, std::string *why) {
            for (int y = 57; y < 57 + 5 * CELLS_H; y++)
                for (int x : {AXIS_LEFT, AXIS_RIGHT}) {
                    Rgb c = s.at(x, y);
                    bool ok = shown ? (c == BLACK || c == WHITE) && c == s.at(AXIS_LEFT, y)
                                    : c == blank.at(x, y);
                    if (!ok) {
                        *why = "axis column " + std::to_string(x) + " at row " + std::to_string(y) +
                               " shows " + to_string(c);
                        return false;
                    }
                }
            return true;
        };
    }
    // The status strip shows these lines in white.
    Check status_is(const std::vector<std::string> &lines) const {
        return [lines](const Shot &s, std::string *why) {
            std::vector<std::string> seen = colour_ink(s, 288, 16, 407, 47, WHITE);
            *why = "the status line shows " + std::to_string(seen.size()) + " rows of other text";
            return seen == text_block_ink(lines, text_height(font) + 2, false);
        };
    }
};

TEST_F(Faces, DigitKeysShowTheFacesAndOShowsTheGhostOfNormal) {
    new_avatar();
    pick_colour(RED);
    click_cell(10, 20, RED);
    rest_pointer();
    for (int face : {2, 3, 1, 0})
        ASSERT_TRUE(keys_until({(KeySym)(XK_1 + face)}, face_shown(face))) << "face " << face;
    ASSERT_TRUE(keys_until({XK_2}, both(face_shown(1), cell_is(10, 20, 0))));

    // The ghost of Normal's red pixel on Happy's canvas, not in its thumbnail.
    ASSERT_TRUE(keys_until({XK_o}, ghost_at(10, 20, RED)));
    Shot s = shot();
    // Happy's thumbnail shows its cell's green there, as Normal's did when blank.
    EXPECT_EQ(s.at(8 + 85 + 10, 355 + 20), blank.at(8 + 10, 355 + 20));
    EXPECT_EQ(s.at(8 + 10, 355 + 20), res.shown(RED)) << "Normal's thumbnail";

    // A pixel drawn over the ghost is solid; O again hides the ghost.
    pick_colour(BLUE);
    click_cell(10, 20, BLUE);
    rest_pointer();
    ASSERT_TRUE(keys_until({XK_3}, both(face_shown(2), ghost_at(10, 20, RED))));
    ASSERT_TRUE(keys_until({XK_o}, cell_is(10, 20, 0)));
}

TEST_F(Faces, YMirrorsAStrokeAsOneUndoStepAndShowsTheAxis) {
    new_avatar();
    ASSERT_TRUE(keys_until({XK_y}, axis(true)));
    pick_colour(RED);
    click_cell(10, 20, RED);
    ASSERT_TRUE(wait_for(cell_is(53, 20, RED)));
    rest_pointer();
    ASSERT_TRUE(keys_until({XK_Control_L, XK_z}, both(cell_is(10, 20, 0), cell_is(53, 20, 0))));
    ASSERT_TRUE(keys_until({XK_Control_L, XK_y}, both(cell_is(10, 20, RED), cell_is(53, 20, RED))));
    ASSERT_TRUE(keys_until({XK_y}, axis(false)));
    // Off again: a click draws its own pixel only.
    click_cell(12, 20, RED);
    Shot s = shot();
    EXPECT_EQ(s.at(block_x(51) + 2, block_y(20) + 2), blank.at(block_x(51) + 2, block_y(20) + 2));
}

TEST_F(Faces, LettersChooseToolsAndTheStatusLineNamesTheirKeys) {
    new_avatar();
    ASSERT_TRUE(keys_until({XK_l}, tool_is(LINE_TOOL)));
    ASSERT_TRUE(keys_until({XK_Shift_L, XK_e}, tool_is(FILLED_ELLIPSE_TOOL)));
    // Ctrl+C copies (there is nothing to copy) and chooses no tool: X, which
    // swaps the colours, is taken after it with the tool unchanged.
    pick_colour(RED);
    hold_keys({XK_Control_L, XK_c});
    int swatch_right = 408 - res.panel_width + 51;
    ASSERT_TRUE(keys_until({XK_x}, pixel_is(swatch_right, 64, res.shown(RED))));
    EXPECT_TRUE(wait_for(tool_is(FILLED_ELLIPSE_TOOL)));

    pointer_to(dpy(), w, 4 * 32 + 10, 30);
    EXPECT_TRUE(wait_for(status_is({"Filled", "rectangle", "Key: Shift+R"})));
    pointer_to(dpy(), w, 8 * 32 + 10, 30);
    EXPECT_TRUE(wait_for(status_is({"Select", "Key: M"})));
}

} // namespace
