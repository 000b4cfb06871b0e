// What the window offers a pixel artist beyond drawing: the marks of the
// chosen colours in the palette, X to swap them, the grid on G, the status
// line right of the tool bar, the hint on the empty screen, and the
// desktop's Ctrl+S, Ctrl+O and Ctrl+N.
#include <allegro.h>

#include "tests/e2e/editor_driver.h"

namespace {

const Rgb WHITE = palette_rgb(63, 63, 63);
const Rgb BLACK = palette_rgb(0, 0, 0);
const Rgb NAVY = palette_rgb(0, 0, 16);

class Conveniences : public EditorTest {
  protected:
    void new_avatar() {
        ASSERT_TRUE(keys_until({XK_F4}, title_is(title_for("", false))));
        capture_blank();
    }
    // Palette entries that can be drawn with (not 0), darkest and lightest.
    int extreme_colour(bool lightest) const {
        int best = 1;
        for (int i = 2; i < 256; i++) {
            int sum = res.pal63[i][0] + res.pal63[i][1] + res.pal63[i][2];
            int best_sum = res.pal63[best][0] + res.pal63[best][1] + res.pal63[best][2];
            if (lightest ? sum > best_sum : sum < best_sum)
                best = i;
        }
        return best;
    }
    static int cell_left(int index) {
        return 343 + 8 * (index % 8);
    }
    static int cell_top(int index) {
        return 81 + 8 * (index / 8);
    }
    // The left button's mark: white corner at the cell's top left, black edge.
    Check left_mark_on(int index) const {
        return both(pixel_is(cell_left(index), cell_top(index), WHITE),
                    pixel_is(cell_left(index) + 3, cell_top(index), BLACK));
    }
    // The right button's: black corner at the bottom right, white edge.
    Check right_mark_on(int index) const {
        return both(pixel_is(cell_left(index) + 7, cell_top(index) + 7, BLACK),
                    pixel_is(cell_left(index) + 4, cell_top(index) + 7, WHITE));
    }
    // The status strip shows these lines in white, or nothing for none.
    Check status_is(const std::vector<std::string> &lines) const {
        return [lines](const Shot &s, std::string *why) {
            std::vector<std::string> seen = colour_ink(s, 288, 16, 407, 47, WHITE);
            *why = "the status line shows " + std::to_string(seen.size()) + " rows of other text";
            return seen == (lines.empty() ? std::vector<std::string>{}
                                          : text_block_ink(lines, text_height(font) + 2, false));
        };
    }
    Check moved_to(int x, int y, const Check &c) {
        pointer_to(dpy(), w, x, y);
        return c;
    }
};

TEST_F(Conveniences, MarksShowOnDarkAndLightColoursAndXSwapsThem) {
    new_avatar();
    int dark = extreme_colour(false), light = extreme_colour(true);
    pick_colour(dark, 1);
    pick_colour(light, 3);
    ASSERT_TRUE(wait_for(both(left_mark_on(dark), right_mark_on(light))));
    Shot s = shot();
    // Each cell has one mark only.
    EXPECT_EQ(s.at(cell_left(dark) + 4, cell_top(dark) + 7), res.shown(dark));
    EXPECT_EQ(s.at(cell_left(light) + 3, cell_top(light)), res.shown(light));

    ASSERT_TRUE(keys_until({XK_x}, both(left_mark_on(light), right_mark_on(dark))));
    s = shot();
    int swatch_left = 408 - res.panel_width + 17, swatch_right = swatch_left + 34;
    EXPECT_EQ(s.at(swatch_left, 64), res.shown(light));
    EXPECT_EQ(s.at(swatch_right, 64), res.shown(dark));
}

TEST_F(Conveniences, GridShowsOverThePatternAndOverDarkAndLightPixels) {
    new_avatar();
    int dark = extreme_colour(false), light = extreme_colour(true);
    pick_colour(dark, 1);
    pick_colour(light, 3);
    click_cell(11, 10, dark, 1);
    click_cell(31, 10, light, 3);
    rest_pointer();
    // Lines run on the first screen column and row of each cell but the
    // first: through the dark cell, the light cell and the bare pattern.
    const int dark_x = block_x(11), light_x = block_x(31), bare_x = block_x(20);
    const int row_y = block_y(10) + 2;
    Shot before = shot();
    Rgb line_colour = {-1, -1, -1};
    Check grid_on = [&](const Shot &s, std::string *why) {
        *why = "no grid lines";
        line_colour = s.at(dark_x, row_y);
        return line_colour != res.shown(dark) && s.at(light_x, row_y) == line_colour &&
               s.at(bare_x, row_y) == line_colour && s.at(bare_x + 2, block_y(20)) == line_colour &&
               s.at(dark_x + 1, row_y) == res.shown(dark);
    };
    ASSERT_TRUE(keys_until({XK_g}, grid_on));
    EXPECT_NE(line_colour, res.shown(light));
    EXPECT_NE(line_colour, before.at(bare_x, row_y));
    EXPECT_NE(line_colour, before.at(bare_x + 2, block_y(20)));
    // The frame strip's thumbnail has no lines.
    Shot s = shot();
    EXPECT_EQ(s.at(8 + 11, 355 + 10), res.shown(dark));
    EXPECT_EQ(s.at(8 + 20, 355 + 20), before.at(8 + 20, 355 + 20));

    ASSERT_TRUE(keys_until({XK_g}, pixel_is(dark_x, row_y, res.shown(dark))));
    s = shot();
    EXPECT_EQ(s.at(bare_x, row_y), before.at(bare_x, row_y));
}

TEST_F(Conveniences, StatusLineFollowsThePointer) {
    Shot start = shot();
    // With no avatar the canvas area tells how to begin.
    EXPECT_EQ(colour_ink(start, 8, 57, 327, 346, WHITE),
              text_block_ink({"No avatar is open.", "", "File > New (F4) starts a blank one,",
                              "File > Open (F3) opens a PCX file."},
                             text_height(font) + 4, true));
    new_avatar();
    EXPECT_TRUE(wait_for(status_is({})));
    EXPECT_TRUE(
        wait_for(moved_to(16 + 32 * 4, 30, status_is({"Filled", "rectangle", "Key: Shift+R"}))));
    EXPECT_TRUE(wait_for(moved_to(16 + 32 * 1, 30, status_is({"Line", "Key: L"}))));
    EXPECT_TRUE(wait_for(
        moved_to(block_x(63) + 2, block_y(57) + 2, status_is({"Cell 63, 57", "Colour 0"}))));
    EXPECT_TRUE(
        wait_for(moved_to(block_x(5) + 2, block_y(40) + 2, status_is({"Cell 5, 40", "Colour 0"}))));
    EXPECT_TRUE(wait_for(moved_to(cell_left(RED) + 4, cell_top(RED) + 4,
                                  status_is({"Colour " + std::to_string(RED)}))));
    EXPECT_TRUE(wait_for(moved_to(150, 400, status_is({}))));
    // The strip has room for the text: nothing of it spills below.
    EXPECT_TRUE(shot().all(288, 48, 337, 48, NAVY));
}

TEST_F(Conveniences, CtrlSSavesTheAvatarUnshiftedAndCtrlOAndCtrlNOpenAndStart) {
    new_avatar();
    pick_colour(RED);
    click_cell(10, 20, RED);
    ASSERT_TRUE(keys_until({XK_Control_L, XK_F2}, selector_is("Save Avatar As")));
    enter_in_selector("face");
    ASSERT_TRUE(title_becomes(title_for("face.pcx", false)));

    click_cell(12, 30, RED);
    ASSERT_TRUE(title_becomes(title_for("face.pcx", true)));
    FrameModel drawn;
    drawn.set(10, 20, RED);
    drawn.set(12, 30, RED);
    ASSERT_TRUE(keys_until({XK_Control_L, XK_s}, title_is(title_for("face.pcx", false))));
    EXPECT_TRUE(frame_shows(drawn)) << "the picture moved";
    ForeignPicture pic;
    ASSERT_TRUE(read_with_imagemagick(dir.file("face.pcx"), &pic));
    ASSERT_EQ(pic.width, 256);
    // The file's colours are 8-bit; the palette's 6-bit.
    auto red = [&](int x0, int y0) {
        Rgb c = pic.at(x0, y0);
        return Rgb{c.r >> 2, c.g >> 2, c.b >> 2} ==
               Rgb{res.pal63[RED][0], res.pal63[RED][1], res.pal63[RED][2]};
    };
    EXPECT_TRUE(red(12, 30)) << "the second pixel is not saved";
    EXPECT_TRUE(red(10, 20));
    EXPECT_FALSE(red(12, 31)) << "saved shifted";
    EXPECT_FALSE(red(10, 21)) << "saved shifted";

    ASSERT_TRUE(keys_until({XK_Control_L, XK_o}, selector_is("Select Avatar File")));
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(no_selector()));
    // Without Ctrl, S still shifts the frame down.
    FrameModel shifted;
    shifted.set(10, 21, RED);
    shifted.set(12, 31, RED);
    ASSERT_TRUE(keys_until({XK_s}, frame_is(shifted)));
    ASSERT_TRUE(keys_until({XK_Control_L, XK_n}, alert_is(3, {"You have unsaved changes."})));
    tap(XK_d);
    EXPECT_TRUE(title_becomes(title_for("", false)));
    EXPECT_TRUE(frame_shows(FrameModel()));
}

} // namespace
