// The editor's keys and menus as a person uses them: F4 makes a new avatar,
// the frame keys and the Image menu move the frame once per press, Ctrl+C
// and Ctrl+V copy and paste with the select tool, the menu bar offers Edit
// and Image only with an avatar open, every item is reached with the pointer,
// Alt alone opens the menus for the keyboard, and a tap far shorter than a
// frame still counts.
#include "tests/e2e/editor_driver.h"

namespace {

const Rgb BLACK = palette_rgb(0, 0, 0);
const Rgb WHITE = palette_rgb(63, 63, 63);

class Keys : public EditorTest {
  protected:
    void new_avatar_with_f4() {
        rest_pointer();
        ASSERT_TRUE(keys_until({XK_F4}, title_is(title_for("", false))));
        capture_blank();
    }
    static FrameModel one_pixel(int x0, int y0, int i) {
        FrameModel m;
        m.set(x0, y0, i);
        return m;
    }
    // Black pixels of a menu bar title's label: none while it is disabled.
    static int label_ink(const Shot &s, int x1, int x2) {
        int n = 0;
        for (int y = 2; y < 14; y++)
            for (int x0 = x1; x0 <= x2; x0++)
                n += s.at(x0, y) == BLACK;
        return n;
    }
};

TEST_F(Keys, FrameKeysAndImageMenuMoveTheFrameOncePerPress) {
    new_avatar_with_f4();
    pick_colour(RED);
    click_cell(10, 20, RED);
    rest_pointer();

    struct Step {
        KeySym key;
        int x, y; // where the pixel is afterwards
    };
    // Quarter turns about the point (32, 29): (x, y) goes to (60 - y, x - 3)
    // clockwise and back counter-clockwise.
    const Step steps[] = {{XK_a, 9, 20},  {XK_d, 10, 20}, {XK_w, 10, 19},     {XK_s, 10, 20},
                          {XK_h, 53, 20}, {XK_v, 53, 37}, {XK_Right, 23, 50}, {XK_Left, 53, 37}};
    for (const Step &st : steps)
        ASSERT_TRUE(keys_until({st.key}, frame_is(one_pixel(st.x, st.y, RED))))
            << XKeysymToString(st.key);

    struct MenuStep {
        ImageItem item;
        TurnItem turn;
        int x, y;
    };
    const MenuStep menu_steps[] = {{IMAGE_MIRROR, TURN_CLOCKWISE, 10, 37},
                                   {IMAGE_FLIP, TURN_CLOCKWISE, 10, 20},
                                   {IMAGE_TURN, TURN_CLOCKWISE, 40, 7},
                                   {IMAGE_TURN, TURN_COUNTER_CLOCKWISE, 10, 20}};
    for (const MenuStep &st : menu_steps) {
        if (st.item == IMAGE_TURN)
            choose_turn(st.turn);
        else
            choose(IMAGE_MENU, st.item);
        ASSERT_TRUE(frame_shows(one_pixel(st.x, st.y, RED))) << "menu item " << st.item;
    }
    // Nothing ran twice behind the last check.
    EXPECT_TRUE(editor_responds());
    EXPECT_TRUE(frame_shows(one_pixel(10, 20, RED)));
}

TEST_F(Keys, TapsShorterThanAFrameRunTheirCommandsEveryTime) {
    new_avatar_with_f4();
    pick_colour(RED);
    click_cell(10, 20, RED);
    rest_pointer();
    // Ten taps of D, each press and release sent together, a few frames
    // apart: each moves the face one cell to the right.
    for (int i = 0; i < 10; i++) {
        key_flick(dpy(), {XK_d});
        sleep_ms(50);
    }
    ASSERT_TRUE(frame_shows(one_pixel(20, 20, RED)));
    // Ctrl+Z and Ctrl+Y the same way: Ctrl counts, though it is up again
    // before the editor's next tick.
    for (int i = 0; i < 3; i++) {
        key_flick(dpy(), {XK_Control_L, XK_z});
        sleep_ms(50);
    }
    ASSERT_TRUE(frame_shows(one_pixel(17, 20, RED)));
    key_flick(dpy(), {XK_Control_L, XK_y});
    EXPECT_TRUE(frame_shows(one_pixel(18, 20, RED)));
}

TEST_F(Keys, CopyAndPasteWithTheSelectTool) {
    new_avatar_with_f4();
    FrameModel picture;
    pick_colour(RED);
    click_cell(2, 3, RED);
    pick_colour(BLUE);
    click_cell(4, 5, BLUE);
    picture.set(2, 3, RED);
    picture.set(4, 5, BLUE);

    // A rubber band from cell (1, 2) to (5, 6), outlined in black.
    pick_tool(SELECT_TOOL);
    drag_cells({{1, 2}, {3, 4}, {5, 6}},
               selection_outline_row(block_x(1), block_x(1) + 4, block_y(2)),
               selection_outline_row(block_x(1), block_x(5) + 4, block_y(6) + 4));
    rest_pointer();
    hold_keys({XK_Control_L, XK_c});

    // Ctrl+V pastes at the frame's top-left corner, outlined; V alone would flip.
    FrameModel pasted = picture;
    pasted.set(1, 1, RED);
    pasted.set(3, 3, BLUE);
    ASSERT_TRUE(
        keys_until({XK_Control_L, XK_v},
                   both(frame_is(pasted, 0, true),
                        both(selection_outline_row(block_x(0), block_x(4) + 4, block_y(0)),
                             selection_outline_row(block_x(0), block_x(4) + 4, block_y(4) + 4)))));
    // The paste is one step of the history.
    EXPECT_TRUE(keys_until({XK_Control_L, XK_z}, frame_is(picture)));
}

TEST_F(Keys, CtrlWithALetterIsNotTheLetterCtrlASelectsAllAndCtrlDLetsGo) {
    new_avatar_with_f4();
    pick_colour(RED);
    click_cell(10, 20, RED);
    rest_pointer();

    // Ctrl with a frame key leaves the face alone: H alone after them
    // mirrors it once, from where it was.
    hold_keys({XK_Control_L, XK_h});
    hold_keys({XK_Control_L, XK_w});
    hold_keys({XK_Control_L, XK_Left});
    ASSERT_TRUE(keys_until({XK_h}, frame_is(one_pixel(53, 20, RED))));

    // Ctrl+A: the select tool, the whole face outlined, nothing moved.
    const Check whole_face_outlined =
        both(selection_outline_row(block_x(0), block_x(63) + 4, block_y(0)),
             selection_outline_row(block_x(0), block_x(63) + 4, block_y(57) + 4));
    ASSERT_TRUE(keys_until({XK_Control_L, XK_a}, both(tool_is(SELECT_TOOL), whole_face_outlined)));
    EXPECT_TRUE(frame_shows(one_pixel(53, 20, RED), 0, true));

    // Ctrl+D lets go: the outline goes (every block shows its pixel alone)
    // and the face stays as it was.
    EXPECT_TRUE(keys_until({XK_Control_L, XK_d}, frame_is(one_pixel(53, 20, RED))));
    EXPECT_TRUE(editor_responds());
}

TEST_F(Keys, EditAndImageMenusNeedAnAvatarAndAboutAnswers) {
    Shot start = shot();
    EXPECT_EQ(label_ink(start, 56, 88), 0) << "Edit is offered without an avatar";
    EXPECT_EQ(label_ink(start, 104, 144), 0) << "Image is offered without an avatar";
    EXPECT_GT(label_ink(start, 8, 40), 0) << "File is not offered";

    new_avatar_with_f4();
    Shot open = shot();
    EXPECT_GT(label_ink(open, 56, 88), 0) << "Edit is not offered";
    EXPECT_GT(label_ink(open, 104, 144), 0) << "Image is not offered";

    choose(HELP_MENU, HELP_ABOUT);
    ASSERT_TRUE(wait_for(alert_is(
        1, {"Zarvo Avatar Editor v" ZARVO_VERSION, "Draws the four faces of a player avatar.",
            "The palette marks the left and right colours;",
            "the line by the tool bar names the tool, the",
            "cell and the colour under the pointer.", "X swaps the colours, G shows a pixel grid.",
            "Shift keeps lines straight or at 45 degrees,", "rectangles square and ellipses round.",
            "Redo brings back every undone step.", "Ctrl+S saves, Ctrl+O opens, Ctrl+N is New.",
            "F1 shows the manual."})));
    tap(XK_Return);
    EXPECT_TRUE(wait_for(no_alert()));
    EXPECT_TRUE(editor_responds());
}

// Where a menu box's white top bevel runs in row y for at least 60 pixels,
// starting outside [skip_x1, skip_x2]; left receives its first pixel.
Check menu_top_in_row(int y, int skip_x1, int skip_x2, int *left) {
    return [=](const Shot &s, std::string *why) {
        for (int x = 0; x + 60 <= s.width(); x++) {
            if (x >= skip_x1 && x <= skip_x2)
                continue;
            int n = 0;
            while (x + n < s.width() && s.at(x + n, y) == WHITE)
                n++;
            if (n >= 60) {
                *left = x - 1;
                return true;
            }
        }
        *why = "no menu box begins in row " + std::to_string(y);
        return false;
    };
}

TEST_F(Keys, ShiftIsReachedByMovingDownPastTurn) {
    new_avatar_with_f4();
    pick_colour(RED);
    click_cell(10, 20, RED);

    // The Image menu, opened with a click on its title and found by its
    // white left bevel in row 50.
    int left = -1;
    ASSERT_TRUE(click_until(116, 8, 1, [&left](const Shot &s, std::string *why) {
        for (int x = 80; x <= 120 && left < 0; x++)
            if (s.at(x, 50) == WHITE)
                left = x - 1;
        *why = "no Image menu";
        return left >= 0;
    }));
    // Down the menu item by item with the pointer, as a person does.
    const int x = left + 17, right = left + 109;
    for (int item : {IMAGE_MIRROR, IMAGE_FLIP, IMAGE_TURN}) {
        pointer_to(dpy(), w, x, 22 + 12 * item);
        sleep_ms(60);
    }
    int turn_left = -1, shift_left = -1;
    ASSERT_TRUE(wait_for(menu_top_in_row(56, left, right, &turn_left))) << "no Turn submenu";
    pointer_to(dpy(), w, x, 22 + 12 * IMAGE_SHIFT);
    ASSERT_TRUE(wait_for(menu_top_in_row(68, left, right, &shift_left)))
        << "Shift, below Turn, cannot be reached: its submenu does not open";
    // Its second item, Right, moves the frame one pixel right.
    click(dpy(), w, shift_left + 30, 86, 1, 150);
    EXPECT_TRUE(frame_shows(one_pixel(11, 20, RED)));
}

TEST_F(Keys, AltAloneOpensTheMenuBarForTheKeyboard) {
    new_avatar_with_f4();
    pick_colour(RED);
    click_cell(10, 20, RED);
    rest_pointer();

    // Alt pressed and let go alone opens File; the arrows then move through
    // the menus and turn nothing, and Enter chooses Image > Mirror.
    key_tap(dpy(), XK_Alt_L, 150);
    ASSERT_TRUE(wait_for(drop_down_is(FILE_MENU))) << "Alt alone opened no menu";
    key_tap(dpy(), XK_Right, 120);
    ASSERT_TRUE(wait_for(drop_down_is(EDIT_MENU)));
    key_tap(dpy(), XK_Right, 120);
    ASSERT_TRUE(wait_for(drop_down_is(IMAGE_MENU)));
    key_tap(dpy(), XK_Down, 120);
    key_tap(dpy(), XK_Return, 120);
    ASSERT_TRUE(frame_shows(one_pixel(53, 20, RED)));

    // Esc closes the menus and is not taken for Exit.
    const Check menus_closed = both(no_alert(), [](const Shot &s, std::string *why) {
        *why = "a menu is still open";
        return s.at(8, 50) != WHITE && s.at(93, 50) != WHITE;
    });
    key_tap(dpy(), XK_Alt_L, 150);
    ASSERT_TRUE(wait_for(drop_down_is(FILE_MENU)));
    key_tap(dpy(), XK_Escape, 120);
    EXPECT_TRUE(wait_for(menus_closed));
    EXPECT_TRUE(editor_responds());

    // Alt with a title's letter still opens that title.
    key_down(dpy(), XK_Alt_L);
    sleep_ms(150);
    key_tap(dpy(), XK_i, 120);
    key_up(dpy(), XK_Alt_L);
    ASSERT_TRUE(wait_for(drop_down_is(IMAGE_MENU)));
    key_tap(dpy(), XK_Escape, 120);
    EXPECT_TRUE(wait_for(menus_closed));

    // Alt as the modifier of a key opens nothing, and the key turns nothing.
    key_down(dpy(), XK_Alt_L);
    sleep_ms(150);
    key_tap(dpy(), XK_Right, 120);
    sleep_ms(100);
    key_up(dpy(), XK_Alt_L);
    EXPECT_TRUE(editor_responds()) << "a menu opened after Alt+Right";
    EXPECT_TRUE(frame_shows(one_pixel(53, 20, RED)));
}

} // namespace
