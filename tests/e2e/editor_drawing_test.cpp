// Drawing in the real editor and keeping the result: a click shows a block
// of the chosen colour, several tools and colours draw what they promise,
// Save As writes a PCX that ImageMagick reads with the drawn indices, Open
// brings it back, and Undo and Redo step through the changes.
#include "tests/e2e/editor_driver.h"

namespace {

class Drawing : public EditorTest {
  protected:
    void new_avatar_from_menu() {
        choose(FILE_MENU, FILE_NEW);
        ASSERT_TRUE(title_becomes(title_for("", false)));
        capture_blank();
    }
};

TEST_F(Drawing, ClickOnTheCanvasShowsABlockOfThePrimaryColour) {
    EXPECT_EQ(title(), "Zarvo Avatar Editor");
    new_avatar_from_menu();
    pick_colour(RED);
    click_cell(10, 20, RED);

    FrameModel expected;
    expected.set(10, 20, RED);
    EXPECT_TRUE(frame_shows(expected));
    Shot s = shot();
    EXPECT_TRUE(s.all(58, 157, 62, 161, res.shown(RED))) << "the 5 x 5 block at (58, 157)";
    EXPECT_NE(s.at(57, 157), res.shown(RED));
    EXPECT_NE(s.at(63, 162), res.shown(RED));
    EXPECT_TRUE(title_becomes(title_for("", true)));
}

TEST_F(Drawing, BlackOutlinesShowInTheThumbnailsOfOtherFaces) {
    int black = -1;
    for (int i = 1; i < 256 && black < 0; i++)
        if (res.pal63[i][0] == 0 && res.pal63[i][1] == 0 && res.pal63[i][2] == 0)
            black = i;
    ASSERT_GT(black, 0) << "the game palette has no black";
    new_avatar_from_menu();
    pick_colour(black);
    pick_tool(RECT_TOOL);
    FrameModel outlined;
    outlined.outline_rect(20, 20, 40, 35, black);
    drag_cells({{20, 20}, {30, 28}, {40, 35}}, cell_is(20, 20, black), frame_is(outlined));

    // With another face shown, the outlined face's thumbnail shows its black
    // exactly where it was drawn: its see-through pixels are not black.
    pick_frame(1);
    EXPECT_TRUE(wait_for([&](const Shot &s, std::string *why) {
        int wrong = 0;
        for (int y = 0; y < CELLS_H; y++)
            for (int x = 0; x < CELLS_W; x++) {
                bool drawn = outlined.at(x, y) == black;
                bool shown = s.at(8 + x, 355 + y) == res.shown(black);
                wrong += drawn != shown;
            }
        *why = std::to_string(wrong) + " thumbnail pixels of face 0 misplace the black";
        return wrong == 0;
    }));
}

// Index of a colour in a picture's colour map when exactly one entry has
// it; -1 otherwise.
int only_index(const ForeignPicture &pic, Rgb c) {
    int found = -1;
    for (size_t i = 0; i < pic.colormap.size(); i++)
        if (pic.colormap[i] == c) {
            if (found >= 0)
                return -1;
            found = (int)i;
        }
    return found;
}

TEST_F(Drawing, SavedAvatarHoldsTheDrawnIndicesAndOpensAgain) {
    new_avatar_from_menu();
    FrameModel normal;

    pick_colour(RED);
    click_cell(10, 20, RED);
    click_cell(12, 20, RED);
    normal.set(10, 20, RED);
    normal.set(12, 20, RED);

    pick_tool(LINE_TOOL);
    pick_colour(BLUE);
    normal.fill_rect(2, 2, 30, 2, BLUE);
    drag_cells({{2, 2}, {16, 3}, {30, 2}}, cell_is(2, 2, BLUE), frame_is(normal));

    // The right button draws in the secondary colour.
    pick_tool(FILLED_RECT_TOOL);
    pick_colour(GREEN, 3);
    normal.fill_rect(40, 30, 50, 40, GREEN);
    drag_cells({{40, 30}, {45, 35}, {50, 40}}, cell_is(40, 30, GREEN), frame_is(normal), 3);

    pick_tool(RECT_TOOL);
    normal.outline_rect(5, 40, 20, 50, BLUE);
    drag_cells({{5, 40}, {12, 45}, {20, 50}}, cell_is(5, 40, BLUE), frame_is(normal));

    pick_tool(FILL_TOOL);
    pick_colour(YELLOW);
    click_cell(10, 45, YELLOW);
    normal.fill_rect(6, 41, 19, 49, YELLOW);
    ASSERT_TRUE(frame_shows(normal));

    // A filled ellipse on the second frame, dragged 10 right and 6 down:
    // centre (25, 23), radii 5 and 3.
    pick_frame(1);
    pick_tool(FILLED_ELLIPSE_TOOL);
    pick_colour(RED);
    drag_cells({{20, 20}, {26, 24}, {30, 26}}, cell_is(20, 20, RED),
               both(cell_is(30, 23, RED), cell_is(25, 26, RED)));
    FrameModel happy = read_canvas(shot(), {RED});
    for (auto p :
         std::vector<std::pair<int, int>>{{25, 23}, {20, 23}, {30, 23}, {25, 20}, {25, 26}})
        EXPECT_EQ(happy.at(p.first, p.second), RED) << p.first << "," << p.second;
    for (auto p :
         std::vector<std::pair<int, int>>{{19, 23}, {31, 23}, {25, 19}, {25, 27}, {20, 20}})
        EXPECT_EQ(happy.at(p.first, p.second), 0) << p.first << "," << p.second;
    for (int i : happy.index)
        ASSERT_GE(i, 0) << "a colour that was not drawn";
    ASSERT_TRUE(frame_shows(happy, 1));

    // Save As with extension bmp writes the same name as PCX.
    ASSERT_TRUE(keys_until({XK_Control_L, XK_F2}, selector_is("Save Avatar As")));
    enter_in_selector("face.bmp");
    ASSERT_TRUE(title_becomes(title_for("face.pcx", false)));
    EXPECT_TRUE(dir.exists("face.pcx"));
    EXPECT_FALSE(dir.exists("face.bmp"));

    ForeignPicture pic;
    ASSERT_TRUE(read_with_imagemagick(dir.file("face.pcx"), &pic));
    ASSERT_TRUE(is_avatar_picture(pic));
    for (int i = 0; i < 256; i++) {
        Rgb c = pic.colormap[i];
        ASSERT_EQ(Rgb({c.r >> 2, c.g >> 2, c.b >> 2}),
                  Rgb({res.pal63[i][0], res.pal63[i][1], res.pal63[i][2]}))
            << "colour map entry " << i;
    }
    const FrameModel blank_frame;
    const FrameModel *frames[4] = {&normal, &happy, &blank_frame, &blank_frame};
    int wrong = 0;
    for (int f = 0; f < 4; f++)
        for (int y = 0; y < CELLS_H; y++)
            for (int x0 = 0; x0 < CELLS_W; x0++) {
                int got = only_index(pic, pic.at(64 * f + x0, y));
                int want = frames[f]->at(x0, y);
                if (got != want && wrong++ < 5)
                    ADD_FAILURE() << "frame " << f << " pixel (" << x0 << ", " << y
                                  << ") has index " << got << ", drawn " << want;
            }
    EXPECT_EQ(wrong, 0);

    // A change, then Open of the saved file: asked first, then the file as saved.
    pick_tool(PENCIL_TOOL);
    click_cell(60, 50, RED);
    ASSERT_TRUE(title_becomes(title_for("face.pcx", true)));
    rest_pointer();
    AlertBox box;
    ASSERT_TRUE(keys_until({XK_F3}, alert_is(3, {"You have unsaved changes."}, &box)));
    click_button(box, 1); // Discard
    ASSERT_TRUE(wait_for(selector_is("Select Avatar File")));
    // The selector starts in the avatar's folder, with no name.
    enter_in_selector("face.pcx");
    ASSERT_TRUE(title_becomes(title_for("face.pcx", false)));
    EXPECT_TRUE(frame_shows(happy, 1));
    pick_frame(0);
    EXPECT_TRUE(frame_shows(normal, 0));

    // Undo and Redo, by key and from the Edit menu.
    pick_colour(BLUE);
    click_cell(60, 5, BLUE);
    FrameModel changed = normal;
    changed.set(60, 5, BLUE);
    ASSERT_TRUE(frame_shows(changed));
    EXPECT_TRUE(keys_until({XK_Control_L, XK_z}, frame_is(normal)));
    hold_keys({XK_Control_L, XK_z}); // the history starts at the opened file
    choose(EDIT_MENU, EDIT_REDO);
    EXPECT_TRUE(frame_shows(changed));
    choose(EDIT_MENU, EDIT_UNDO);
    EXPECT_TRUE(frame_shows(normal));
    rest_pointer();
    EXPECT_TRUE(keys_until({XK_Control_L, XK_y}, frame_is(changed)));
}

} // namespace
