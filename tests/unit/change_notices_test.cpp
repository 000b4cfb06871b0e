// Change notices through the logic tick as the user drives it: whenever the
// composed window picture changes, a change was noted in that tick, and once
// the input stays the same, nothing more is noted. Pointer moves over every
// region, clicks, strokes of several tools, Shift in the middle of a stroke,
// the selection and keys that run commands.
#include <allegro.h>
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "screen/view.h"
#include "tests/support/canvas_driver.h"
#include "ui/editor_screen.h"
#include "screen/render_screen.h"
#include "state/shown_changes.h"

namespace {

struct Step {
    const char *what;
    int x, y, buttons;
    std::vector<int> held;    // down during every tick of the step
    std::vector<int> pressed; // pressed on its first tick
    bool quiet;               // nothing on the window may change
};

int tool_x(int tool) {
    return TOOL_BAR_X + TOOL_CELL * tool + 16;
}
int palette_x(int index) {
    return palette_grid_left(screen_bitmaps().palette_image->w) + PALETTE_CELL * (index % 8) + 4;
}
int palette_y(int index) {
    return PALETTE_GRID_Y + PALETTE_CELL * (index / 8) + 4;
}

class ChangeNotices : public CanvasFixture {
  protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        shown = create_bitmap(WINDOW_W, WINDOW_H);
        ASSERT_NE(shown, nullptr);
        // The first tick takes the pointer where it rests.
        logic_tick();
        compose_editor_screen();
        blit(screen_bitmaps().back_buffer, shown, 0, 0, 0, 0, WINDOW_W, WINDOW_H);
    }
    void TearDown() override {
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
        destroy_bitmap(shown);
        CanvasFixture::TearDown();
    }
    // One logic tick with the step's input; whether the composed picture
    // changed, and whether a change was noted.
    void tick(const Step &st, bool first, bool *changed, bool *noted) {
        for (int k : st.held)
            key[k] = 1;
        if (first)
            for (int k : st.pressed)
                key[k] = 1;
        mouse_x = st.x;
        mouse_y = st.y;
        mouse_b = st.buttons;
        unsigned before = shown_revision();
        logic_tick();
        *noted = shown_revision() != before;
        compose_editor_screen();
        *changed = false;
        for (int y = 0; y < WINDOW_H && !*changed; y++)
            *changed = memcmp(screen_bitmaps().back_buffer->line[y], shown->line[y], WINDOW_W) != 0;
        blit(screen_bitmaps().back_buffer, shown, 0, 0, 0, 0, WINDOW_W, WINDOW_H);
        for (int k : st.held)
            key[k] = 0;
    }
    // Runs the step until its input has settled: every tick that changes the
    // picture notes it, and the settled input notes nothing more.
    void run(const Step &st) {
        SCOPED_TRACE(st.what);
        bool changed = false, noted = false;
        int ticks = 0;
        for (bool first = true; ticks < 6; first = false) {
            tick(st, first, &changed, &noted);
            ticks++;
            EXPECT_TRUE(noted || !changed) << "tick " << ticks << " changed the window unnoted";
            if (st.quiet) {
                EXPECT_FALSE(noted) << "tick " << ticks << " noted a change";
            }
            if (!changed && !noted)
                break;
        }
        EXPECT_FALSE(changed || noted) << "the input never settled";
    }
    BITMAP *shown = nullptr;
};

TEST_F(ChangeNotices, EveryChangeOfTheWindowIsNotedAndNothingElse) {
    const int LINE = 1, SELECT = 8;
    const std::vector<Step> steps = {
        {"pointer resting", 0, WINDOW_H - 1, 0, {}, {}, true},
        {"onto a canvas cell", cell_x(10), cell_y(10), 0, {}, {}, false},
        {"within the same cell", cell_x(10) + 1, cell_y(10) + 1, 0, {}, {}, true},
        {"to the next cell", cell_x(11), cell_y(10), 0, {}, {}, false},
        {"just left of the canvas", CANVAS_X - 3, cell_y(10), 0, {}, {}, false},
        {"over the tool bar", tool_x(3), TOOL_BAR_Y + 10, 0, {}, {}, false},
        {"along the same tool", tool_x(3) + 5, TOOL_BAR_Y + 12, 0, {}, {}, true},
        {"over the palette", palette_x(50), palette_y(50), 0, {}, {}, false},
        {"over a thumbnail", frame_cell_left(2) + 20, FRAME_STRIP_Y + 20, 0, {}, {}, false},
        {"on the background", 350, 20, 0, {}, {}, false},
        {"choosing a colour", palette_x(157), palette_y(157), LEFT, {}, {}, false},
        {"let go", palette_x(157), palette_y(157), 0, {}, {}, false},
        {"pencil press", cell_x(20), cell_y(20), LEFT, {}, {}, false},
        {"pencil drag", cell_x(25), cell_y(22), LEFT, {}, {}, false},
        {"pencil let go", cell_x(25), cell_y(22), 0, {}, {}, false},
        {"right colour from the palette", palette_x(172), palette_y(172), RIGHT, {}, {}, false},
        {"let go", palette_x(172), palette_y(172), 0, {}, {}, false},
        {"the line tool", tool_x(LINE), TOOL_BAR_Y + 10, LEFT, {}, {}, false},
        {"let go", tool_x(LINE), TOOL_BAR_Y + 10, 0, {}, {}, false},
        {"line press", cell_x(5), cell_y(5), RIGHT, {}, {}, false},
        {"line drag", cell_x(15), cell_y(9), RIGHT, {}, {}, false},
        {"Shift straightens it", cell_x(15), cell_y(9), RIGHT, {KEY_LSHIFT}, {}, false},
        {"Shift let go", cell_x(15), cell_y(9), RIGHT, {}, {}, false},
        {"line let go", cell_x(15), cell_y(9), 0, {}, {}, false},
        {"eyedropper", cell_x(20), cell_y(20), LEFT, {KEY_LCONTROL}, {}, false},
        {"let go", cell_x(20), cell_y(20), 0, {}, {}, false},
        {"the select tool", tool_x(SELECT), TOOL_BAR_Y + 10, LEFT, {}, {}, false},
        {"let go", tool_x(SELECT), TOOL_BAR_Y + 10, 0, {}, {}, false},
        {"rubber band", cell_x(2), cell_y(2), LEFT, {}, {}, false},
        {"rubber band drawn", cell_x(22), cell_y(21), LEFT, {}, {}, false},
        {"selection made", cell_x(22), cell_y(21), 0, {}, {}, false},
        {"grabbed", cell_x(10), cell_y(10), LEFT, {}, {}, false},
        {"dragged", cell_x(13), cell_y(12), LEFT, {}, {}, false},
        {"dropped", cell_x(13), cell_y(12), 0, {}, {}, false},
        {"G shows the grid", cell_x(13), cell_y(12), 0, {}, {KEY_G}, false},
        {"X swaps the colours", cell_x(13), cell_y(12), 0, {}, {KEY_X}, false},
        {"Ctrl+D lets go", cell_x(13), cell_y(12), 0, {KEY_LCONTROL}, {KEY_D}, false},
        {"H mirrors", cell_x(13), cell_y(12), 0, {}, {KEY_H}, false},
        {"Right turns", cell_x(13), cell_y(12), 0, {}, {KEY_RIGHT}, false},
        {"Ctrl+Z undoes", cell_x(13), cell_y(12), 0, {KEY_LCONTROL}, {KEY_Z}, false},
        {"another face", frame_cell_left(1) + 20, FRAME_STRIP_Y + 20, LEFT, {}, {}, false},
        {"let go", frame_cell_left(1) + 20, FRAME_STRIP_Y + 20, 0, {}, {}, false},
        {"Ctrl+A selects it all", 350, 20, 0, {KEY_LCONTROL}, {KEY_A}, false},
        {"resting again", 350, 20, 0, {}, {}, true},
    };
    for (const Step &st : steps)
        run(st);
}

} // namespace
