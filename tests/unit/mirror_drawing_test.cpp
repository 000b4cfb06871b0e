// Mirror drawing: every tool's stroke is drawn a second time reflected about
// the line between columns 31 and 32, pixel for pixel, as one undo step; the
// axis shows on the canvas while it is on.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/history.h"
#include "document/avatar.h"
#include "screen/render_screen.h"
#include "tests/support/canvas_driver.h"
#include "ui/editor_screen.h"
#include "ui/history_commands.h"
#include "ui/view_commands.h"

namespace {

enum { INK = 157, BOX = 222 };

struct Stroke {
    const char *what;
    int tool;
    std::vector<std::pair<int, int>> cells; // press on the first, release on the last
    bool shift = false;
};

class MirrorDrawing : public CanvasFixture {
  protected:
    void draw(const Stroke &s) {
        set_current_tool(s.tool);
        set_left_colour(INK);
        key[KEY_LSHIFT] = s.shift;
        for (const auto &c : s.cells)
            mouse_tick(cell_x(c.first), cell_y(c.second), LEFT);
        release_tick();
        key[KEY_LSHIFT] = 0;
    }
    std::vector<int> pixels() {
        BITMAP *f = current_frame_bitmap();
        std::vector<int> p;
        for (int y = 0; y < f->h; y++)
            for (int x = 0; x < f->w; x++)
                p.push_back(getpixel(f, x, y));
        return p;
    }
    void load(const std::vector<int> &p) {
        BITMAP *f = current_frame_bitmap();
        for (int y = 0; y < f->h; y++)
            for (int x = 0; x < f->w; x++)
                putpixel(f, x, y, p[(size_t)(y * f->w + x)]);
    }
};

// What a mirrored stroke must leave: the plain stroke's pixels, and where
// it left the picture as it was, the reflection of what it drew.
std::vector<int> with_reflection(const std::vector<int> &before, const std::vector<int> &plain) {
    std::vector<int> out = plain;
    for (int y = 0; y < FRAME_H; y++)
        for (int x = 0; x < FRAME_W; x++) {
            size_t here = (size_t)(y * FRAME_W + x), there = (size_t)(y * FRAME_W + 63 - x);
            if (plain[there] != before[there])
                out[here] = plain[there];
        }
    return out;
}

std::string first_difference(const std::vector<int> &a, const std::vector<int> &b) {
    for (size_t i = 0; i < a.size(); i++)
        if (a[i] != b[i])
            return "cell " + std::to_string(i % FRAME_W) + "," + std::to_string(i / FRAME_W) +
                   ": " + std::to_string(a[i]) + " instead of " + std::to_string(b[i]);
    return "";
}

TEST_F(MirrorDrawing, EveryToolsStrokeIsReflectedAsOneUndoStep) {
    // Strokes that cross the axis, step unevenly, end off the frame, or have
    // odd-sized boxes, so a reflection that is off by a cell shows.
    const Stroke strokes[] = {
        {"pencil", TOOL_PENCIL, {{3, 4}, {9, 7}, {40, 9}, {70, 12}}},
        {"line", TOOL_LINE, {{5, 3}, {20, 10}, {37, 17}}},
        {"line with Shift", TOOL_LINE, {{5, 3}, {17, 14}}, true},
        {"rectangle", TOOL_RECT, {{2, 30}, {12, 50}, {35, 40}}},
        {"filled rectangle", TOOL_RECT_FILL, {{25, 5}, {38, 20}}},
        {"ellipse", TOOL_ELLIPSE, {{4, 10}, {17, 22}}},
        {"filled ellipse", TOOL_ELLIPSE_FILL, {{30, 40}, {20, 31}}},
        {"filled ellipse with Shift", TOOL_ELLIPSE_FILL, {{6, 6}, {15, 11}}, true},
        {"fill", TOOL_FILL, {{11, 40}}},
        {"clear", TOOL_CLEAR, {{11, 40}}},
    };
    for (const Stroke &s : strokes) {
        open_blank_avatar();
        // Two boxes, one the other's reflection, and a mark on the left only:
        // the fill floods inside the left box and the right box.
        rect(current_frame_bitmap(), 8, 36, 14, 44, BOX);
        rect(current_frame_bitmap(), 49, 36, 55, 44, BOX);
        putpixel(current_frame_bitmap(), 1, 1, BOX);
        const std::vector<int> before = pixels();

        draw(s);
        std::vector<int> plain = pixels();
        ASSERT_NE(plain, before) << s.what << " drew nothing";
        load(before);

        toggle_mirror_drawing();
        int steps = undo_steps();
        draw(s);
        toggle_mirror_drawing();
        EXPECT_EQ(first_difference(pixels(), with_reflection(before, plain)), "") << s.what;
        EXPECT_EQ(undo_steps(), steps + 1) << s.what;
        undo();
        EXPECT_EQ(first_difference(pixels(), before), "") << s.what << " after one undo";
    }
}

TEST_F(MirrorDrawing, PencilOnTheAxisDrawsBothMiddleColumns) {
    toggle_mirror_drawing();
    draw({"pencil", TOOL_PENCIL, {{31, 5}}});
    draw({"pencil", TOOL_PENCIL, {{32, 9}}});
    BITMAP *f = current_frame_bitmap();
    EXPECT_EQ(getpixel(f, 31, 5), INK);
    EXPECT_EQ(getpixel(f, 32, 5), INK);
    EXPECT_EQ(getpixel(f, 31, 9), INK);
    EXPECT_EQ(getpixel(f, 32, 9), INK);
    EXPECT_EQ(count_color(f, INK), 4);
}

TEST_F(MirrorDrawing, SelectToolIsNotMirrored) {
    putpixel(current_frame_bitmap(), 5, 5, INK);
    toggle_mirror_drawing();
    set_current_tool(TOOL_SELECT);
    // A rubber band around the pixel, then a drag of it two cells right.
    drag_cells(4, 4, 6, 6);
    mouse_tick(cell_x(5), cell_y(5), LEFT);
    mouse_tick(cell_x(6), cell_y(5), LEFT);
    mouse_tick(cell_x(7), cell_y(5), LEFT);
    release_tick();
    BITMAP *f = current_frame_bitmap();
    EXPECT_EQ(getpixel(f, 7, 5), INK);
    EXPECT_EQ(count_color(f, INK), 1);
}

TEST_F(MirrorDrawing, AxisShowsBetweenTheMiddleColumnsOnlyWhileOn) {
    const int black = makecol(0, 0, 0), white = makecol(255, 255, 255);
    // Over pixels of black and of white, the axis still shows.
    rectfill(current_frame_bitmap(), 28, 0, 35, 20, black);
    rectfill(current_frame_bitmap(), 28, 21, 35, 40, white);
    auto window = []() {
        compose_editor_screen();
        std::vector<int> p;
        for (int y = 0; y < WINDOW_H; y++)
            for (int x = 0; x < WINDOW_W; x++)
                p.push_back(back_buffer_pixel(x, y));
        return p;
    };
    const std::vector<int> off = window();
    toggle_mirror_drawing();
    const std::vector<int> on = window();

    // The last screen column of cell 31 and the first of cell 32, from the
    // canvas's top to its bottom, in dashes of black and white; nothing else.
    const int left = CANVAS_X + CANVAS_ZOOM * 32 - 1, right = left + 1;
    const int top = CANVAS_Y, bottom = CANVAS_Y + CANVAS_ZOOM * (int)FRAME_H - 1;
    int blacks = 0, whites = 0, run = 0;
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++) {
            size_t i = (size_t)(y * WINDOW_W + x);
            if ((x != left && x != right) || y < top || y > bottom) {
                ASSERT_EQ(on[i], off[i]) << x << "," << y;
                continue;
            }
            ASSERT_TRUE(on[i] == black || on[i] == white) << x << "," << y;
            if (x == right) {
                ASSERT_EQ(on[i], on[i - 1]) << "row " << y;
                continue;
            }
            blacks += on[i] == black;
            whites += on[i] == white;
            run = y > top && on[i] == on[i - WINDOW_W] ? run + 1 : 1;
            ASSERT_LE(run, 4) << "row " << y;
        }
    EXPECT_GT(blacks, 100);
    EXPECT_GT(whites, 100);

    toggle_mirror_drawing();
    EXPECT_EQ(window(), off);
}

} // namespace
