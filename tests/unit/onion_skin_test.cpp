// The onion skin: which face is ghosted, where the ghost shows (the canvas
// only, under the face), that it never looks like a real pixel, and that it
// never reaches the file, the eyedropper or the fill.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "document/document.h"
#include "screen/view.h"
#include "document/avatar.h"
#include "editing/face_and_tool.h"
#include "screen/onion_skin.h"
#include "screen/render_screen.h"
#include "tests/support/canvas_driver.h"
#include "ui/editor_screen.h"
#include "ui/command_table.h"
#include "ui/menus.h"
#include "ui/view_commands.h"

namespace {

enum { NORMAL, HAPPY, PAIN, UPSET };
enum { RED = 157, BLUE = 222, GREEN = 180 };

class OnionSkin : public CanvasFixture {
  protected:
    // The back buffer as it is now.
    std::vector<unsigned char> screen_now() {
        compose_editor_screen();
        BITMAP *bb = screen_bitmaps().back_buffer;
        std::vector<unsigned char> pixels;
        for (int y = 0; y < bb->h; y++)
            pixels.insert(pixels.end(), bb->line[y], bb->line[y] + bb->w);
        return pixels;
    }
    // The screen pixels of the canvas block of cell (cx, cy).
    std::vector<int> block(int cx, int cy) {
        std::vector<int> p;
        for (int y = 0; y < CANVAS_ZOOM; y++)
            for (int x = 0; x < CANVAS_ZOOM; x++)
                p.push_back(back_buffer_pixel(CANVAS_X + CANVAS_ZOOM * cx + x,
                                              CANVAS_Y + CANVAS_ZOOM * cy + y));
        return p;
    }
};

TEST_F(OnionSkin, GhostIsNormalOrTheFaceShownBeforeNormalOrTheChosenOne) {
    struct Case {
        std::vector<int> shown; // faces shown one after another, from Normal
        int chosen;             // the menu's choice
        int ghost;
    };
    const Case cases[] = {
        {{}, GHOST_AUTOMATIC, HAPPY}, // Normal, and no face before it
        {{PAIN}, GHOST_AUTOMATIC, NORMAL},
        {{UPSET, HAPPY}, GHOST_AUTOMATIC, NORMAL},
        {{PAIN, NORMAL}, GHOST_AUTOMATIC, PAIN},
        {{UPSET, PAIN, NORMAL}, GHOST_AUTOMATIC, PAIN},
        // Showing Normal again does not forget the face before it.
        {{UPSET, NORMAL, NORMAL}, GHOST_AUTOMATIC, UPSET},
        {{HAPPY}, UPSET, UPSET},
        {{PAIN, NORMAL}, HAPPY, HAPPY},
    };
    for (const Case &c : cases) {
        open_blank_avatar();
        set_current_face(NORMAL);
        the_view().previous_frame = -1;
        the_view().ghost_choice = GHOST_AUTOMATIC;
        for (int face : c.shown)
            show_face_command(face);
        if (c.chosen != GHOST_AUTOMATIC)
            choose_ghost_face(c.chosen);
        EXPECT_EQ(ghosted_face(current_face()), c.ghost) << "case " << (&c - cases);
    }
}

TEST_F(OnionSkin, ThumbnailsAndUndoCountAsFacesShown) {
    // A click on the Upset thumbnail, then on Normal's.
    mouse_tick(frame_cell_left(UPSET) + 10, FRAME_STRIP_Y + 10, LEFT);
    release_tick();
    mouse_tick(frame_cell_left(NORMAL) + 10, FRAME_STRIP_Y + 10, LEFT);
    release_tick();
    ASSERT_EQ(current_face(), NORMAL);
    EXPECT_EQ(ghosted_face(current_face()), UPSET);

    // A stroke on Normal undone from Happy: the undo shows Normal, and the
    // ghost is Happy, the face shown last before it.
    set_left_colour(RED);
    drag_cells(3, 3, 4, 4);
    show_face(UPSET);
    show_face(HAPPY);
    ASSERT_TRUE(run_command(*find_command("undo"), 0));
    ASSERT_EQ(current_face(), NORMAL);
    EXPECT_EQ(ghosted_face(current_face()), HAPPY);
}

TEST_F(OnionSkin, GhostShowsOnlyOnTheCanvasWhereTheFaceIsSeeThrough) {
    BITMAP *normal = the_document().avatar->frames[NORMAL];
    BITMAP *happy = the_document().avatar->frames[HAPPY];
    putpixel(normal, 10, 20, RED);
    putpixel(normal, 11, 20, BLUE);
    putpixel(happy, 11, 20, GREEN); // a real pixel over the ghost's
    show_face(HAPPY);
    mouse_tick(cell_x(10), cell_y(20), 0); // the magnifier looks at the ghost
    std::vector<unsigned char> off = screen_now();
    toggle_onion_skin();
    std::vector<unsigned char> on = screen_now();

    // The ghost changes only the block of (10, 20), in a checker of red.
    const int x0 = CANVAS_X + CANVAS_ZOOM * 10, y0 = CANVAS_Y + CANVAS_ZOOM * 20;
    int changed = 0;
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++) {
            size_t i = (size_t)(y * WINDOW_W + x);
            bool in_block = x >= x0 && x < x0 + CANVAS_ZOOM && y >= y0 && y < y0 + CANVAS_ZOOM;
            if (!in_block) {
                ASSERT_EQ(on[i], off[i]) << "outside the ghost's block at " << x << "," << y;
                continue;
            }
            bool ink = ((x + y) & 1) == 0;
            EXPECT_EQ(on[i], ink ? (unsigned char)RED : off[i]) << x << "," << y;
            changed += on[i] != off[i];
        }
    EXPECT_GE(changed, 12);
    EXPECT_EQ(block(11, 20), std::vector<int>(25, GREEN)) << "the face's own pixel covers it";

    // Not a pixel of the faces changed.
    EXPECT_EQ(getpixel(happy, 10, 20), 0);
    EXPECT_EQ(count_color(happy, 0), FRAME_W * FRAME_H - 1);
}

TEST_F(OnionSkin, FileIsTheSameWithTheGhostShown) {
    putpixel(the_document().avatar->frames[NORMAL], 10, 20, RED);
    putpixel(the_document().avatar->frames[HAPPY], 30, 30, GREEN);
    show_face(HAPPY);
    ASSERT_TRUE(write_avatar_file(the_document().avatar, game_palette(), "plain.pcx", nullptr, 0));
    toggle_onion_skin();
    compose_editor_screen();
    ASSERT_TRUE(write_avatar_file(the_document().avatar, game_palette(), "ghost.pcx", nullptr, 0));
    std::string plain = read_bytes("plain.pcx");
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(read_bytes("ghost.pcx"), plain);
}

TEST_F(OnionSkin, GhostOfAnyColourNeverLooksLikeARealPixel) {
    BITMAP *normal = the_document().avatar->frames[NORMAL];
    BITMAP *happy = the_document().avatar->frames[HAPPY];
    show_face(HAPPY);
    compose_editor_screen();
    const int under = block(10, 20)[0]; // the see-through pattern of that block
    ASSERT_EQ(block(10, 20), std::vector<int>(25, under));
    toggle_onion_skin();
    const int x0 = CANVAS_X + CANVAS_ZOOM * 10, y0 = CANVAS_Y + CANVAS_ZOOM * 20;
    for (int c = 1; c < 256; c++) {
        putpixel(normal, 10, 20, c);
        putpixel(happy, 12, 20, c);
        compose_editor_screen();
        EXPECT_EQ(block(12, 20), std::vector<int>(25, c)) << "a real pixel of colour " << c;
        // Every other pixel of a ghost's block is the canvas under it, so the
        // block is never one solid colour unless it is the canvas's own.
        std::vector<int> ghost = block(10, 20), expected;
        for (int y = y0; y < y0 + CANVAS_ZOOM; y++)
            for (int x = x0; x < x0 + CANVAS_ZOOM; x++)
                expected.push_back(((x + y) & 1) == 0 ? c : under);
        ASSERT_EQ(ghost, expected) << "colour " << c;
    }
}

TEST_F(OnionSkin, EyedropperAndFillSeeOnlyTheFaceShown) {
    BITMAP *normal = the_document().avatar->frames[NORMAL];
    rectfill(normal, 0, 0, 63, 28, RED); // the upper half
    rect(normal, 20, 35, 40, 50, BLUE);  // a closed box below
    show_face(HAPPY);
    toggle_onion_skin();
    set_left_colour(GREEN);
    set_right_colour(GREEN);

    hold_ctrl(true);
    mouse_tick(cell_x(10), cell_y(10), LEFT);
    release_tick();
    mouse_tick(cell_x(30), cell_y(35), RIGHT);
    release_tick();
    hold_ctrl(false);
    EXPECT_EQ(left_colour(), 0);
    EXPECT_EQ(right_colour(), 0);
    mouse_tick(cell_x(10), cell_y(10), 0);
    EXPECT_EQ(pointer_sample().hover_colour, 0) << "the colour under the pointer";

    // A fill inside the ghost's box floods the whole see-through face.
    set_current_tool(TOOL_FILL);
    set_left_colour(GREEN);
    mouse_tick(cell_x(30), cell_y(40), LEFT);
    release_tick();
    EXPECT_EQ(count_color(current_frame_bitmap(), GREEN), FRAME_W * FRAME_H);
    EXPECT_EQ(count_color(normal, RED), FRAME_W * 29) << "the ghosted face is untouched";
}

TEST_F(OnionSkin, MenuTicksTheGhostAndItsFace) {
    auto item = [](int menu, const char *label) -> MENU * {
        for (MENU *m = menu_items(menu); m->text; m++)
            if (strncmp(m->text, label, strlen(label)) == 0)
                return m;
        return nullptr;
    };
    auto ticked = [&](int menu, const char *label) {
        build_menus();
        MENU *m = item(menu, label);
        EXPECT_NE(m, nullptr) << label;
        return m && (m->flags & D_SELECTED);
    };
    show_face(HAPPY);
    EXPECT_FALSE(ticked(MENU_VIEW, "&Onion Skin"));
    EXPECT_FALSE(ticked(MENU_ONION_SKIN, "&Show Ghost\tO"));
    EXPECT_TRUE(ticked(MENU_ONION_SKIN, "&Normal")) << "the face that would be ghosted";
    EXPECT_TRUE(ticked(MENU_ONION_SKIN, "&Automatic"));

    // Choosing a face in the menu ghosts it and shows the ghost.
    ASSERT_TRUE(run_command(*find_command("ghost upset"), 3));
    EXPECT_TRUE(ticked(MENU_VIEW, "&Onion Skin"));
    EXPECT_TRUE(ticked(MENU_ONION_SKIN, "&Show Ghost"));
    EXPECT_TRUE(ticked(MENU_ONION_SKIN, "&Upset"));
    EXPECT_FALSE(ticked(MENU_ONION_SKIN, "&Normal"));
    EXPECT_FALSE(ticked(MENU_ONION_SKIN, "&Automatic"));

    ASSERT_TRUE(run_command(*find_command("ghost automatic"), GHOST_AUTOMATIC));
    EXPECT_TRUE(ticked(MENU_ONION_SKIN, "&Normal"));
    EXPECT_TRUE(ticked(MENU_ONION_SKIN, "&Automatic"));
    ASSERT_TRUE(run_command(*find_command("show ghost"), 0));
    EXPECT_FALSE(ticked(MENU_VIEW, "&Onion Skin"));
}

} // namespace
