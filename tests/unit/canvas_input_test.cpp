// The mouse over the frame strip, palette, tool bar and canvas, one sampled
// tick at a time.
#include <allegro.h>
#include <gtest/gtest.h>

#include "screen/view.h"
#include "document/history.h"
#include "tests/support/canvas_driver.h"

namespace {

// Palette grid cell (column, row) at its middle; the grid's top-left corner
// is at (407 - 64, 81).
int palette_x(int column) {
    // Column 3 gives 343 + 24 + 4 = 371, four pixels into an eight-pixel cell, so the position
    // doesn't sit on a cell border.
    return 343 + 8 * column + 4;
}
int palette_y(int row) {
    // Row 31 is the last row of a 256-colour grid, at y 333. A test may pass row 32, which gives
    // 341, to reach past it.
    return 81 + 8 * row + 4;
}

// Built on EditorFixture rather than CanvasFixture, and its test opens no document before
// clicking.
class NoDocument : public EditorFixture {};

TEST_F(NoDocument, IgnoresEveryClick) {
    // One spot each in the palette, the tool bar, the thumbnails and the canvas.
    struct Spot {
        int x, y;
    } spots[] = {{palette_x(3), palette_y(2)}, {100, 20}, {100, 360}, {cell_x(5), cell_y(5)}};
    for (const Spot &s : spots) {
        for (int buttons : {LEFT, RIGHT}) {
            // Press and release at the same spot, so that the next button starts with a press of
            // its own.
            mouse_tick(s.x, s.y, buttons);
            mouse_tick(s.x, s.y, 0);
        }
    }
    EXPECT_EQ(left_colour(), 0);
    EXPECT_EQ(right_colour(), 0);
    EXPECT_EQ(current_tool(), TOOL_PENCIL);
    EXPECT_EQ(current_face(), 0);
    EXPECT_EQ(pointer_sample().hover_colour, -1);
    EXPECT_EQ(pointer_sample().hover_tool, -1);
    EXPECT_EQ(pointer_sample().hover_face, -1);
    // Every spot has an x above 0, so a sampled position could not read 0 here.
    EXPECT_EQ(pointer_sample().x, 0) << "not even sampled";
    EXPECT_EQ(pointer_sample().hold_count, 0);
    EXPECT_EQ(undo_steps(), 0);
}

class CanvasInput : public CanvasFixture {};

TEST_F(CanvasInput, HoverAreasAndTheirEdges) {
    // The last three numbers are the expected hover indexes, with -1 for none. At most one of them
    // is set in a row, since the areas don't overlap. The palette point (351, 89) is column 1, row
    // 1, hence 1 + 8 * 1 = 9.
    struct Case {
        int x, y, frame, color, tool;
    } cases[] = {
        // Thumbnails: 8 + 85i .. 70 + 85i, 355 .. 418.
        {8, 355, 0, -1, -1},
        {70, 418, 0, -1, -1},
        {71, 400, -1, -1, -1},
        {7, 400, -1, -1, -1},
        {8, 354, -1, -1, -1},
        {8, 419, -1, -1, -1},
        {93, 380, 1, -1, -1},
        {263 + 62, 418, 3, -1, -1},
        // Palette grid: 343 .. 405, 81 .. 335, index = column + 8 row.
        {343, 81, -1, 0, -1},
        {350, 88, -1, 0, -1},
        {351, 89, -1, 9, -1},
        {405, 335, -1, 255, -1},
        {342, 81, -1, -1, -1},
        {343, 80, -1, -1, -1},
        {406, 81, -1, -1, -1},
        {343, 336, -1, -1, -1},
        // Tool bar: 0 .. 287, 16 .. 47, 32 pixels a tool.
        {0, 16, -1, -1, 0},
        {31, 47, -1, -1, 0},
        {32, 16, -1, -1, 1},
        {287, 30, -1, -1, 8},
        {288, 30, -1, -1, -1},
        {10, 15, -1, -1, -1},
        {10, 48, -1, -1, -1},
        // Background and menu strip.
        {2, 380, -1, -1, -1},
        {200, 5, -1, -1, -1},
    };
    for (const Case &c : cases) {
        mouse_tick(c.x, c.y, 0);
        EXPECT_EQ(pointer_sample().hover_face, c.frame) << c.x << "," << c.y;
        EXPECT_EQ(pointer_sample().hover_colour, c.color) << c.x << "," << c.y;
        EXPECT_EQ(pointer_sample().hover_tool, c.tool) << c.x << "," << c.y;
    }
}

TEST_F(CanvasInput, LeftButtonChoosesFrameColourAndTool) {
    mouse_tick(palette_x(5), palette_y(3), LEFT);
    // Column 5 of row 3 is 5 + 8 * 3 = 29.
    EXPECT_EQ(left_colour(), 29);
    // Held over the palette, it keeps picking.
    mouse_tick(palette_x(6), palette_y(3), LEFT);
    EXPECT_EQ(left_colour(), 30);
    release_tick();

    mouse_tick(32 * TOOL_ELLIPSE + 5, 30, LEFT);
    release_tick();
    EXPECT_EQ(current_tool(), TOOL_ELLIPSE);

    // Thumbnail 2 spans x 178 to 240, so 188 lies inside it.
    mouse_tick(8 + 85 * 2 + 10, 370, LEFT);
    release_tick();
    EXPECT_EQ(current_face(), 2);

    EXPECT_EQ(right_colour(), 0);
    // Choosing a colour, tool or frame is not an edit and leaves nothing to undo.
    EXPECT_EQ(undo_steps(), 0);
}

TEST_F(CanvasInput, RightButtonOnlyChoosesTheSecondaryColour) {
    mouse_tick(palette_x(1), palette_y(4), RIGHT);
    release_tick();
    EXPECT_EQ(right_colour(), 33);
    EXPECT_EQ(left_colour(), 0);

    // The same kinds of spot that answer the left button; the tool and the frame must stay as they
    // were.
    mouse_tick(32 * TOOL_LINE + 5, 30, RIGHT);
    release_tick();
    mouse_tick(8 + 85 * 3 + 10, 370, RIGHT);
    release_tick();
    EXPECT_EQ(current_tool(), TOOL_PENCIL);
    EXPECT_EQ(current_face(), 0);
}

TEST_F(CanvasInput, HoldCountCountsTicksOfTheLeftButton) {
    for (int i = 1; i <= 3; i++) {
        // The point (2, 380) is bare background left of the first thumbnail, so holding the button
        // there triggers nothing else.
        mouse_tick(2, 380, LEFT);
        EXPECT_EQ(pointer_sample().hold_count, i);
    }
    mouse_tick(2, 380, BOTH);
    EXPECT_EQ(pointer_sample().hold_count, 4);
    // The left button is up on this tick, yet the count stays at 4. It goes back to 0 only on the
    // tick with no button down.
    mouse_tick(2, 380, RIGHT);
    EXPECT_EQ(pointer_sample().hold_count, 4) << "the right button leaves it alone";
    release_tick();
    EXPECT_EQ(pointer_sample().hold_count, 0);
}

TEST_F(CanvasInput, PointerLeftOfOrAboveTheCanvasMapsByTruncation) {
    // x 4..7 and y 53..56 lie outside the canvas but still give cell 0; one
    // pixel further out gives -1, which the frame clips. The pencil joins the
    // pressed cell to the pointer's: a line ending on cell 0 sets it, one
    // ending on -1 crosses the edge one cell further on.
    struct Case {
        // The third row draws from (20, 30) to (-1, 10). That line is 21 cells wide and 20 high,
        // so it passes column 0 at about row 11 and leaves (0, 10) blank.
        int press_x, press_y, x, y, edge_x, edge_y, set;
    } cases[] = {
        {20, 30, 4, cell_y(10), 0, 10, 40},  {20, 30, 7, cell_y(10), 0, 10, 40},
        {20, 30, 3, cell_y(10), 0, 10, 0},   {30, 20, cell_x(10), 53, 10, 0, 40},
        {30, 20, cell_x(10), 56, 10, 0, 40}, {30, 20, cell_x(10), 52, 10, 0, 0},
    };
    set_left_colour(40);
    for (const Case &c : cases) {
        // Each row needs a blank picture: the first two set cell (0, 10), which the third expects
        // to find unset.
        open_blank_avatar();
        mouse_tick(cell_x(c.press_x), cell_y(c.press_y), LEFT);
        mouse_tick(c.x, c.y, LEFT);
        release_tick();
        EXPECT_EQ(getpixel(current_frame_bitmap(), c.edge_x, c.edge_y), c.set) << c.x << "," << c.y;
    }
}

TEST_F(CanvasInput, CtrlPicksColoursFromTheFrameWithoutAStroke) {
    BITMAP *f = current_frame_bitmap();
    putpixel(f, 5, 6, 77);
    putpixel(f, 7, 6, 88);
    hold_ctrl(true);
    mouse_tick(cell_x(5), cell_y(6), LEFT);
    EXPECT_EQ(left_colour(), 77);
    release_tick();
    mouse_tick(cell_x(7), cell_y(6), RIGHT);
    EXPECT_EQ(right_colour(), 88);
    EXPECT_EQ(left_colour(), 77);
    // Letting go of Ctrl with the button still held starts nothing either.
    hold_ctrl(false);
    // The right button has been down since the pick of 88, so these ticks bring no new press that
    // could begin a stroke. They visit two cells, and a stroke would show in the count of blank
    // pixels below.
    mouse_tick(cell_x(9), cell_y(6), RIGHT);
    mouse_tick(cell_x(11), cell_y(6), RIGHT);
    release_tick();

    EXPECT_EQ(stroke_under_way(), 0);
    EXPECT_EQ(undo_steps(), 0);
    EXPECT_EQ(document_modified(), 0);
    // The two pixels planted above are the only ones that are not 0: 3712 - 2 = 3710.
    EXPECT_EQ(count_color(f, 0), 64 * 58 - 2);
}

TEST_F(CanvasInput, BothButtonsDownOnOneTickUseThePrimaryColour) {
    set_left_colour(11);
    set_right_colour(22);
    mouse_tick(cell_x(3), cell_y(4), BOTH);
    release_tick();
    EXPECT_EQ(getpixel(current_frame_bitmap(), 3, 4), 11);
    // Two buttons going down together still make a single stroke, with one undo step.
    EXPECT_EQ(undo_steps(), 1);
}

TEST_F(CanvasInput, PressOnThePaletteDraggedOntoTheCanvasDrawsNothing) {
    mouse_tick(palette_x(2), palette_y(1), LEFT);
    // The button is never let go between the palette and the canvas, so the press still belongs to
    // the palette. A pencil stroke would leave pixels of colour 10.
    for (int i = 0; i < 5; i++)
        mouse_tick(cell_x(10 + i), cell_y(10), LEFT);
    release_tick();
    EXPECT_EQ(left_colour(), 10);
    EXPECT_EQ(count_color(current_frame_bitmap(), 0), 64 * 58);
    EXPECT_EQ(undo_steps(), 0);
}

TEST_F(CanvasInput, StrokeUnderWayIgnoresPaletteToolBarAndThumbnails) {
    set_left_colour(5);
    // This press on the canvas begins the stroke, which lasts through the loop until release_tick.
    mouse_tick(cell_x(1), cell_y(1), LEFT);
    struct Spot {
        int x, y;
    } spots[] = {{palette_x(4), palette_y(4)}, {32 * TOOL_CLEAR + 5, 30}, {8 + 85 * 2 + 5, 370}};
    // The palette spot is index 4 + 8 * 4 = 36, so a pick during the stroke would replace the 5.
    for (const Spot &s : spots) {
        mouse_tick(s.x, s.y, LEFT);
        EXPECT_EQ(pointer_sample().hover_colour, -1);
        EXPECT_EQ(pointer_sample().hover_tool, -1);
        EXPECT_EQ(pointer_sample().hover_face, -1);
    }
    release_tick();
    EXPECT_EQ(left_colour(), 5);
    EXPECT_EQ(current_tool(), TOOL_PENCIL);
    EXPECT_EQ(current_face(), 0);
    // Once the stroke is over they answer again.
    mouse_tick(32 * TOOL_CLEAR + 5, 30, 0);
    // No button is down on this tick, so the tool is only hovered over and not chosen.
    EXPECT_EQ(pointer_sample().hover_tool, TOOL_CLEAR);
}

TEST_F(CanvasInput, HoverColourIsPaletteIndexOrFramePixel) {
    putpixel(current_frame_bitmap(), 20, 30, 123);
    mouse_tick(palette_x(7), palette_y(0), 0);
    EXPECT_EQ(pointer_sample().hover_colour, 7);
    mouse_tick(cell_x(20), cell_y(30), 0);
    EXPECT_EQ(pointer_sample().hover_colour, 123);
    mouse_tick(cell_x(21), cell_y(30), 0);
    EXPECT_EQ(pointer_sample().hover_colour, 0);
    mouse_tick(2, 380, 0);
    EXPECT_EQ(pointer_sample().hover_colour, -1);
    // During a stroke the canvas still reports the pixel under the pointer,
    // as it was before this tick's tool action.
    set_left_colour(9);
    mouse_tick(cell_x(20), cell_y(30), LEFT);
    // The pencil puts 9 on this cell in the same tick, but the hover was read first and still
    // holds 123. The next tick sees the 9.
    EXPECT_EQ(pointer_sample().hover_colour, 123);
    mouse_tick(cell_x(20), cell_y(30), LEFT);
    EXPECT_EQ(pointer_sample().hover_colour, 9);
}

TEST_F(CanvasInput, PalettePictureTallerThanThePaletteGivesNoColour) {
    destroy_bitmap(screen_bitmaps().palette_image);
    // A height of 264 makes 33 rows of eight pixels, one more than 256 colours fill. The width
    // stays 64, which keeps the left edge at 343, where palette_x expects it.
    screen_bitmaps().palette_image = create_bitmap(64, 264);
    ASSERT_NE(screen_bitmaps().palette_image, nullptr);
    set_left_colour(3);
    mouse_tick(palette_x(0), palette_y(31), LEFT);
    // Row 31 is still a real row: 0 + 8 * 31 = 248.
    EXPECT_EQ(left_colour(), 248);
    release_tick();
    mouse_tick(palette_x(0), palette_y(32), LEFT);
    EXPECT_EQ(pointer_sample().hover_colour, -1);
    // Row 32 would be index 256, past the last colour, so the earlier pick stays.
    EXPECT_EQ(left_colour(), 248);
    release_tick();
    mouse_tick(palette_x(5), palette_y(32), RIGHT);
    // Column 5 of row 32 would be 261, which cut to eight bits is 5. Reading 0 shows that the
    // index was refused and not wrapped.
    EXPECT_EQ(right_colour(), 0);
}

} // namespace
