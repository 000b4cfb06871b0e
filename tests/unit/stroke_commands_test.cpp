// A command that changes the frame while a mouse button is held ends the
// stroke first, and the pencil joins the cells of successive ticks.
#include <allegro.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/history.h"
#include "editing/selection.h"
#include "editing/transforms.h"
#include "tests/support/canvas_driver.h"
#include "tests/support/picture_compare.h"
#include "tests/support/scripted_prompts.h"
#include "ui/file_commands.h"
#include "ui/history_commands.h"
#include "ui/prompts.h"

namespace {

class StrokeCommands : public CanvasFixture {
  protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        prompts.alert3_default = UNSAVED_DISCARD;
    }
    void TearDown() override {
        for (BITMAP *b : kept)
            destroy_bitmap(b);
        CanvasFixture::TearDown();
    }
    BITMAP *copy_of(BITMAP *f) {
        BITMAP *b = create_bitmap(f->w, f->h);
        blit(f, b, 0, 0, 0, 0, f->w, f->h);
        kept.push_back(b);
        return b;
    }

  public:
    std::string dir() const {
        return scratch->path();
    }

    // Unsaved changes are discarded; file dialogs are cancelled unless a
    // case gives a path.
    ScriptedPrompts prompts;

  protected:
    std::vector<BITMAP *> kept;
};

// The frame is one colour other than see-through and the stroke's.
bool uniform_frame(void) {
    BITMAP *f = current_frame_bitmap();
    int p = getpixel(f, 0, 0);
    return p != 0 && p != 5 && count_color(f, p) == f->w * f->h;
}

// A command run while a stroke from cell (2, 2) to (10, 2) is held. The shape
// stays as drawn, the command's result stays with exactly its own undo steps,
// and the held button, moved on, draws nothing more until it is released.
TEST_F(StrokeCommands, ACommandEndsTheStrokeAndKeepsItsResult) {
    struct Case {
        const char *name;
        int tool;
        std::function<void(StrokeCommands &)> prepare; // before the stroke
        std::function<void()> command;
        int undo_count;                 // after the command
        std::function<bool()> expected; // the command's result
    } cases[] = {
        {"mirror", TOOL_LINE, [](StrokeCommands &) {}, [] { mirror_frame(); }, 2,
         [] {
             return getpixel(current_frame_bitmap(), 61, 2) == 5 &&
                    getpixel(current_frame_bitmap(), 2, 2) == 0;
         }},
        {"shift right", TOOL_RECT, [](StrokeCommands &) {}, [] { shift_frame_right(); }, 2,
         [] {
             return getpixel(current_frame_bitmap(), 11, 2) == 5 &&
                    getpixel(current_frame_bitmap(), 2, 2) == 0;
         }},
        {"undo", TOOL_RECT,
         [](StrokeCommands &) {
             before_change();
             putpixel(current_frame_bitmap(), 40, 40, 9);
         },
         [] { undo(); }, 1,
         [] {
             return getpixel(current_frame_bitmap(), 40, 40) == 9 &&
                    count_color(current_frame_bitmap(), 5) == 0;
         }},
        // A rubber band of the select tool makes no undo step, so the redo
        // step is still there.
        {"redo", TOOL_SELECT,
         [](StrokeCommands &) {
             before_change();
             putpixel(current_frame_bitmap(), 40, 40, 9);
             undo();
         },
         [] { redo(); }, 1,
         [] {
             return getpixel(current_frame_bitmap(), 40, 40) == 9 && selection().state == SEL_NONE;
         }},
        {"paste", TOOL_PENCIL,
         [](StrokeCommands &) {
             // The editor's copy of a 4 x 4 square of colour 7; the face
             // is blank again.
             BITMAP *f = current_frame_bitmap();
             rectfill(f, 0, 0, 3, 3, 7);
             set_current_tool(TOOL_SELECT);
             drag_cells(0, 0, 3, 3);
             copy_selection();
             deselect();
             clear_bitmap(f);
             ASSERT_EQ(editor_clipboard().rect.x2, 3);
         },
         [] { paste_selection(); }, 2,
         [] {
             return selection().state == SEL_PASTED &&
                    getpixel(current_frame_bitmap(), 2, 2) == 7 &&
                    getpixel(current_frame_bitmap(), 4, 2) == 5;
         }},
        {"load image", TOOL_LINE,
         [](StrokeCommands &t) {
             BITMAP *pic = create_bitmap(16, 16);
             clear_to_color(pic, 40);
             t.prompts.paths = {t.dir() + "/plain.pcx"};
             save_pcx(t.prompts.paths[0].c_str(), pic, game_palette());
             destroy_bitmap(pic);
         },
         [] { cmd_load_image(); }, 2, uniform_frame},
        {"new", TOOL_RECT_FILL, [](StrokeCommands &) {}, [] { cmd_new(); }, 0,
         [] { return count_color(current_frame_bitmap(), 0) == FRAME_W * FRAME_H; }},
        {"open", TOOL_LINE,
         [](StrokeCommands &t) {
             t.prompts.paths = {t.dir() + "/face.pcx"};
             Avatar *a = create_blank_avatar();
             clear_to_color(a->frames[0], 40);
             save_avatar(a, game_palette(), t.prompts.paths[0].c_str());
             destroy_avatar(a);
         },
         [] { cmd_open(); }, 0, uniform_frame},
        // Commands that leave the document as it was still end the stroke.
        {"open, no file chosen", TOOL_LINE, [](StrokeCommands &) {}, [] { cmd_open(); }, 1,
         [] { return getpixel(current_frame_bitmap(), 10, 2) == 5; }},
        {"new, cancelled", TOOL_RECT,
         [](StrokeCommands &t) { t.prompts.alert3_default = UNSAVED_CANCEL; }, [] { cmd_new(); }, 1,
         [] { return getpixel(current_frame_bitmap(), 10, 2) == 5; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open_blank_avatar();
        prompts.paths.clear();
        prompts.alert3_default = UNSAVED_DISCARD;
        c.prepare(*this);
        set_current_tool(c.tool);
        set_left_colour(5);
        mouse_tick(cell_x(2), cell_y(2), LEFT);
        mouse_tick(cell_x(10), cell_y(2), LEFT);
        if (c.tool != TOOL_SELECT) {
            ASSERT_EQ(getpixel(current_frame_bitmap(), 10, 2), 5);
        }

        c.command();
        EXPECT_TRUE(c.expected());
        EXPECT_EQ(undo_steps(), c.undo_count);
        BITMAP *after = copy_of(current_frame_bitmap());
        int selection_after = selection().state;

        mouse_tick(cell_x(30), cell_y(20), LEFT);
        mouse_tick(cell_x(40), cell_y(30), LEFT);
        release_tick();
        EXPECT_TRUE(same_picture(after, current_frame_bitmap()));
        EXPECT_EQ(undo_steps(), c.undo_count);
        EXPECT_EQ(selection().state, selection_after);

        // The next press draws again.
        if (c.tool != TOOL_SELECT) {
            mouse_tick(cell_x(50), cell_y(50), LEFT);
            release_tick();
            EXPECT_EQ(getpixel(current_frame_bitmap(), 50, 50), 5);
        }
    }
}

TEST_F(StrokeCommands, PencilJoinsTheCellsOfSuccessiveTicks) {
    struct Case {
        const char *name;
        std::vector<std::pair<int, int>> cells; // one tick each, button held
        int pixels;
    } cases[] = {
        {"a click", {{5, 5}}, 1},
        {"holding still", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, 1},
        {"a jump of ten cells", {{2, 2}, {12, 2}}, 11},
        {"a diagonal jump", {{2, 2}, {12, 12}}, 11},
        {"a jump and back", {{20, 20}, {20, 30}, {20, 25}}, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open_blank_avatar();
        set_left_colour(5);
        for (auto cell : c.cells)
            mouse_tick(cell_x(cell.first), cell_y(cell.second), LEFT);
        release_tick();
        EXPECT_EQ(count_color(current_frame_bitmap(), 5), c.pixels);
        EXPECT_EQ(undo_steps(), 1);
        // Each tick's cell is set, so the joined cells include every sample.
        for (auto cell : c.cells)
            EXPECT_EQ(getpixel(current_frame_bitmap(), cell.first, cell.second), 5);
    }
}

} // namespace
