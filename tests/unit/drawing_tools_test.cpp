// The eight drawing tools, driven by strokes of the mouse on the canvas.
#include <allegro.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "document/history.h"
#include "editing/tool_table.h"
#include "ui/history_commands.h"
#include "tests/support/canvas_driver.h"
#include "tests/support/picture_compare.h"

namespace {

class DrawingTools : public CanvasFixture {
  protected:
    void use_tool(int tool, int primary = 9) {
        set_current_tool(tool);
        set_left_colour(primary);
    }
    // Copy of the current frame, for comparing pictures.
    BITMAP *snapshot() {
        BITMAP *f = current_frame_bitmap();
        BITMAP *b = create_bitmap(f->w, f->h);
        blit(f, b, 0, 0, 0, 0, f->w, f->h);
        kept.push_back(b);
        return b;
    }
    void TearDown() override {
        for (BITMAP *b : kept)
            destroy_bitmap(b);
        CanvasFixture::TearDown();
    }
    std::vector<BITMAP *> kept;
};

TEST_F(DrawingTools, PencilClickSetsOnePixelAndMakesOneUndoStep) {
    use_tool(TOOL_PENCIL, 9);
    for (int i = 0; i < 6; i++)
        mouse_tick(cell_x(10), cell_y(12), LEFT);
    release_tick();
    // The pointer moving on after the release draws nothing.
    mouse_tick(cell_x(30), cell_y(12), 0);
    BITMAP *f = current_frame_bitmap();
    EXPECT_EQ(count_color(f, 9), 1);
    EXPECT_EQ(getpixel(f, 10, 12), 9);
    EXPECT_EQ(undo_steps(), 1);
    EXPECT_EQ(document_modified(), 1);

    undo();
    EXPECT_EQ(count_color(current_frame_bitmap(), 0), 64 * 58);
}

TEST_F(DrawingTools, FastPencilDragLeavesNoGaps) {
    use_tool(TOOL_PENCIL, 9);
    mouse_tick(cell_x(5), cell_y(5), LEFT);
    mouse_tick(cell_x(15), cell_y(5), LEFT);
    mouse_tick(cell_x(25), cell_y(9), LEFT);
    release_tick();
    BITMAP *f = current_frame_bitmap();
    // Lines of 11 cells from (5, 5) to (15, 5) and on to (25, 9), sharing one.
    EXPECT_EQ(count_color(f, 9), 21);
    EXPECT_EQ(getpixel(f, 10, 5), 9);
    EXPECT_EQ(getpixel(f, 5, 5), 9);
    EXPECT_EQ(getpixel(f, 15, 5), 9);
    EXPECT_EQ(getpixel(f, 25, 9), 9);
}

TEST_F(DrawingTools, LineDraggedOutAndBackLeavesOnePixel) {
    use_tool(TOOL_LINE, 9);
    mouse_tick(cell_x(20), cell_y(20), LEFT);
    mouse_tick(cell_x(50), cell_y(40), LEFT);
    mouse_tick(cell_x(3), cell_y(2), LEFT);
    mouse_tick(cell_x(20), cell_y(20), LEFT);
    release_tick();
    BITMAP *f = current_frame_bitmap();
    EXPECT_EQ(count_color(f, 9), 1);
    EXPECT_EQ(getpixel(f, 20, 20), 9);
    EXPECT_EQ(undo_steps(), 1);
}

// Rubber-band tools redraw from the picture at the press: of every shape
// dragged out only the last one stays, on top of what was there before.
TEST_F(DrawingTools, RubberBandToolsKeepOnlyTheLastShape) {
    struct Case {
        int tool;
        int ax, ay, px, py;
        void (*draw)(BITMAP *, int ax, int ay, int px, int py, int c);
    } cases[] = {
        {TOOL_LINE, 10, 8, 20, 14,
         [](BITMAP *b, int ax, int ay, int px, int py, int c) { line(b, ax, ay, px, py, c); }},
        {TOOL_RECT, 10, 8, 20, 14,
         [](BITMAP *b, int ax, int ay, int px, int py, int c) { rect(b, ax, ay, px, py, c); }},
        {TOOL_RECT_FILL, 30, 40, 20, 14,
         [](BITMAP *b, int ax, int ay, int px, int py, int c) { rectfill(b, ax, ay, px, py, c); }},
        // Centre (ax + 5, ay + 3), radii 5 and 3.
        {TOOL_ELLIPSE, 10, 8, 20, 14,
         [](BITMAP *b, int, int, int, int, int c) { ellipse(b, 15, 11, 5, 3, c); }},
        // Dragged up and left: centre (ax - 5, ay - 3).
        {TOOL_ELLIPSE_FILL, 30, 20, 20, 14,
         [](BITMAP *b, int, int, int, int, int c) { ellipsefill(b, 25, 17, 5, 3, c); }},
    };
    for (const Case &c : cases) {
        open_blank_avatar();
        BITMAP *f = current_frame_bitmap();
        // Something to draw over: a band across the frame.
        rectfill(f, 0, 12, 63, 13, 4);
        BITMAP *expected = snapshot();
        c.draw(expected, c.ax, c.ay, c.px, c.py, 9);

        use_tool(c.tool, 9);
        mouse_tick(cell_x(c.ax), cell_y(c.ay), LEFT);
        mouse_tick(cell_x(60), cell_y(55), LEFT);
        mouse_tick(cell_x(0), cell_y(0), LEFT);
        mouse_tick(cell_x(c.px), cell_y(c.py), LEFT);
        release_tick();
        EXPECT_TRUE(same_picture(expected, current_frame_bitmap())) << "tool " << c.tool;
        EXPECT_EQ(undo_steps(), 1) << "tool " << c.tool;
    }
}

// The ellipse's box runs from the anchor cell toward the pointer cell, each
// half-distance truncated toward zero.
TEST_F(DrawingTools, EllipseBoxFromTruncatedHalves) {
    struct Case {
        int dx, dy;         // pointer cell minus anchor cell
        int x1, y1, x2, y2; // expected extent, relative to the anchor
    } cases[] = {
        {5, 3, 0, 0, 4, 2},     // centre (ax + 2, ay + 1), radii 2 and 1
        {-5, -3, -4, -2, 0, 0}, // centre (ax - 2, ay - 1)
        {8, 4, 0, 0, 8, 4},
    };
    const int ax = 30, ay = 25;
    for (const Case &c : cases) {
        open_blank_avatar();
        use_tool(TOOL_ELLIPSE_FILL, 9);
        mouse_tick(cell_x(ax), cell_y(ay), LEFT);
        mouse_tick(cell_x(ax + c.dx), cell_y(ay + c.dy), LEFT);
        release_tick();
        BITMAP *f = current_frame_bitmap();
        int x1 = 64, y1 = 58, x2 = -1, y2 = -1;
        for (int y = 0; y < f->h; y++)
            for (int x = 0; x < f->w; x++)
                if (getpixel(f, x, y) == 9) {
                    x1 = std::min(x1, x - ax);
                    y1 = std::min(y1, y - ay);
                    x2 = std::max(x2, x - ax);
                    y2 = std::max(y2, y - ay);
                }
        EXPECT_EQ(x1, c.x1) << c.dx << "," << c.dy;
        EXPECT_EQ(y1, c.y1) << c.dx << "," << c.dy;
        EXPECT_EQ(x2, c.x2) << c.dx << "," << c.dy;
        EXPECT_EQ(y2, c.y2) << c.dx << "," << c.dy;
    }
}

TEST_F(DrawingTools, FillFloodsEveryRegionThePointerEnters) {
    BITMAP *f = current_frame_bitmap();
    // Three regions split by walls at columns 20 and 40.
    vline(f, 20, 0, 57, 3);
    vline(f, 40, 0, 57, 3);
    use_tool(TOOL_FILL, 9);
    mouse_tick(cell_x(5), cell_y(10), LEFT);
    mouse_tick(cell_x(30), cell_y(50), LEFT);
    release_tick();
    EXPECT_EQ(count_color(f, 9), 2 * 20 * 58 - 58);
    EXPECT_EQ(getpixel(f, 0, 0), 9);
    EXPECT_EQ(getpixel(f, 39, 57), 9);
    EXPECT_EQ(getpixel(f, 41, 0), 0);
    EXPECT_EQ(count_color(f, 3), 2 * 58);
    EXPECT_EQ(undo_steps(), 1);
}

TEST_F(DrawingTools, ClearFillsTheWholeFrameWithTheButtonsColour) {
    putpixel(current_frame_bitmap(), 3, 3, 7);
    use_tool(TOOL_CLEAR, 9);
    set_right_colour(14);
    mouse_tick(cell_x(60), cell_y(50), RIGHT);
    release_tick();
    EXPECT_EQ(count_color(current_frame_bitmap(), 14), 64 * 58);
    EXPECT_EQ(undo_steps(), 1);
}

TEST_F(DrawingTools, PressOfTheOtherButtonMidStrokeStartsAFreshSetUp) {
    use_tool(TOOL_LINE, 9);
    set_right_colour(14);
    mouse_tick(cell_x(10), cell_y(10), LEFT);
    mouse_tick(cell_x(20), cell_y(10), LEFT);
    // The right button goes down too: new anchor, colour and undo step, and
    // the first line stays in the new backup.
    mouse_tick(cell_x(20), cell_y(10), BOTH);
    mouse_tick(cell_x(20), cell_y(30), BOTH);
    release_tick();
    BITMAP *f = current_frame_bitmap();
    EXPECT_EQ(count_color(f, 9), 10);
    EXPECT_EQ(count_color(f, 14), 21);
    EXPECT_EQ(getpixel(f, 20, 30), 14);
    EXPECT_EQ(undo_steps(), 2);
}

TEST_F(DrawingTools, StrokeLeavingTheCanvasGoesOnAndClips) {
    use_tool(TOOL_RECT_FILL, 9);
    mouse_tick(cell_x(60), cell_y(50), LEFT);
    mouse_tick(WINDOW_W - 1, WINDOW_H - 1, LEFT);
    release_tick();
    // From (60, 50) to the far corner: everything right of and below the anchor.
    EXPECT_EQ(count_color(current_frame_bitmap(), 9), 4 * 8);
    use_tool(TOOL_LINE, 9);
    mouse_tick(cell_x(10), cell_y(10), LEFT);
    mouse_tick(-200, cell_y(10), LEFT);
    release_tick();
    EXPECT_EQ(count_color(current_frame_bitmap(), 9), 4 * 8 + 11);
}

} // namespace

namespace {

// Shift held: drags from the anchor cell (30, 25) and where the shape ends.
TEST_F(DrawingTools, ShiftKeepsLinesStraightAndShapesSquare) {
    struct Case {
        int tool;
        int dx, dy; // pointer cell minus anchor cell
        int ex, ey; // end cell minus anchor cell
    } cases[] = {
        {TOOL_LINE, 10, 3, 10, 0},    // nearly across: horizontal
        {TOOL_LINE, -10, 4, -10, 0},  // 21.8 degrees still horizontal
        {TOOL_LINE, 12, 5, 12, 0},    // exactly 5/12, the boundary: still horizontal
        {TOOL_LINE, -5, -12, 0, -12}, // and still vertical
        {TOOL_LINE, 2, -12, 0, -12},  // nearly upright: vertical
        {TOOL_LINE, -4, 10, 0, 10},
        {TOOL_LINE, 10, 5, 10, 10}, // 26.6 degrees: diagonal, the longer side
        {TOOL_LINE, -6, -8, -8, -8},
        {TOOL_LINE, 7, -7, 7, -7},
        {TOOL_LINE, 0, 0, 0, 0},
        {TOOL_RECT, 10, 4, 10, 10}, // square on the longer side
        {TOOL_RECT_FILL, -3, 8, -8, 8},
        {TOOL_RECT, 0, -6, 6, -6},    // straight up opens to the right
        {TOOL_ELLIPSE, 9, -5, 9, -9}, // circle in a 9 x 9 box
        {TOOL_ELLIPSE_FILL, -4, -12, -12, -12},
        {TOOL_PENCIL, 10, 3, 10, 3}, // other tools keep the pointer cell
        {TOOL_FILL, 10, 3, 10, 3},
    };
    const int ax = 30, ay = 25;
    for (const Case &c : cases) {
        int px = ax + c.dx, py = ay + c.dy;
        constrain_end_cell(c.tool, ax, ay, &px, &py);
        EXPECT_EQ(px - ax, c.ex) << "tool " << c.tool << " dragged " << c.dx << "," << c.dy;
        EXPECT_EQ(py - ay, c.ey) << "tool " << c.tool << " dragged " << c.dx << "," << c.dy;
    }

    // Through the mouse: each shape tool draws what the end cell gives, and
    // letting Shift go during the drag draws to the pointer again.
    for (const Case &c : cases) {
        if (c.tool == TOOL_PENCIL || c.tool == TOOL_FILL)
            continue;
        open_blank_avatar();
        BITMAP *expected = snapshot();
        int ex = ax + c.ex, ey = ay + c.ey;
        int rx = c.ex / 2, ry = c.ey / 2;
        switch (c.tool) {
        case TOOL_LINE:
            line(expected, ax, ay, ex, ey, 9);
            break;
        case TOOL_RECT:
            rect(expected, ax, ay, ex, ey, 9);
            break;
        case TOOL_RECT_FILL:
            rectfill(expected, ax, ay, ex, ey, 9);
            break;
        case TOOL_ELLIPSE:
            ellipse(expected, ax + rx, ay + ry, abs(rx), abs(ry), 9);
            break;
        default:
            ellipsefill(expected, ax + rx, ay + ry, abs(rx), abs(ry), 9);
            break;
        }
        use_tool(c.tool, 9);
        key[KEY_LSHIFT] = 1;
        mouse_tick(cell_x(ax), cell_y(ay), LEFT);
        mouse_tick(cell_x(ax + c.dx), cell_y(ay + c.dy), LEFT);
        release_tick();
        key[KEY_LSHIFT] = 0;
        EXPECT_TRUE(same_picture(expected, current_frame_bitmap()))
            << "tool " << c.tool << " dragged " << c.dx << "," << c.dy;
    }

    open_blank_avatar();
    use_tool(TOOL_LINE, 9);
    key[KEY_RSHIFT] = 1;
    mouse_tick(cell_x(ax), cell_y(ay), LEFT);
    mouse_tick(cell_x(ax + 10), cell_y(ay + 3), LEFT);
    EXPECT_EQ(getpixel(current_frame_bitmap(), ax + 10, ay), 9);
    key[KEY_RSHIFT] = 0;
    mouse_tick(cell_x(ax + 10), cell_y(ay + 3), LEFT);
    release_tick();
    EXPECT_EQ(getpixel(current_frame_bitmap(), ax + 10, ay + 3), 9);
    EXPECT_EQ(getpixel(current_frame_bitmap(), ax + 10, ay), 0);
}

} // namespace
