// Undo steps over the whole command table and every tool: an edit that
// changes the avatar is exactly one step, anything that leaves it as it
// was is none. A command added to the table is held to it without a line
// here, unless it changes the avatar in the scene below, which it must then
// say.
#include <allegro.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "document/avatar.h"
#include "document/history.h"
#include "editing/colours.h"
#include "editing/editing_state.h"
#include "editing/selection.h"
#include "editing/undo_guard.h"
#include "document/document.h"
#include "tests/support/canvas_driver.h"
#include "tests/support/scripted_prompts.h"
#include "ui/command_table.h"
#include "ui/export_commands.h"
#include "ui/history_commands.h"
#include "ui/remembered_settings.h"
#include "ui/view_commands.h"

namespace {

enum { LEFT_COLOUR = 9, RIGHT_COLOUR = 12 };

// The pixels of the four faces, row after row.
std::vector<int> avatar_pixels(void) {
    std::vector<int> p;
    for (BITMAP *f : the_document().avatar->frames)
        for (int y = 0; y < f->h; y++)
            for (int x = 0; x < f->w; x++)
                p.push_back(getpixel(f, x, y));
    return p;
}

class UndoSteps : public CanvasFixture {
  protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        script.alert_default = 1;  // "Want to quit?": yes
        script.alert3_default = 2; // unsaved changes: discard
        std::string pcx = scratch->path() + "/picture.pcx";
        BITMAP *pic = create_bitmap(32, 29);
        clear_to_color(pic, 5);
        rectfill(pic, 0, 0, 15, 28, 7);
        ASSERT_EQ(save_pcx(pcx.c_str(), pic, game_palette()), 0);
        destroy_bitmap(pic);
        picture = pcx;
        avatar_file = scratch->path() + "/other.pcx";
        ASSERT_TRUE(write_avatar_file(the_document().avatar, game_palette(), avatar_file.c_str(),
                                      nullptr, 0));
        remember_avatar_file(avatar_file.c_str());
        // Export's question is cancelled.
        saved_export_question = export_question;
        export_question = [](ExportChoice *) { return 0; };
        // No window here: only the editor's own size fits the desktop.
        saved_desktop_size = window_desktop_size;
        window_desktop_size = [](int *w, int *h) {
            *w = WINDOW_W;
            *h = WINDOW_H;
            return 1;
        };
    }
    void TearDown() override {
        export_question = saved_export_question;
        window_desktop_size = saved_desktop_size;
        CanvasFixture::TearDown();
    }

    // An avatar with a face that no transform leaves as it is, the left
    // colour in it, one step to undo and one to redo, and a rectangle
    // selected and copied away from the face's corner, where Paste puts it.
    void set_scene(void) {
        open_blank_avatar();
        BITMAP *f = current_face_bitmap();
        for (int y = 0; y < f->h; y++)
            for (int x = 0; x < f->w; x++)
                putpixel(f, x, y, (x * 3 + y * 17) % 97 == 0 ? 0 : 1 + (x * 7 + y * 13) % 40);
        for (int edit = 0; edit < 2; edit++) {
            UndoGuard step;
            rectfill(f, 2, 2, 6, 6, LEFT_COLOUR + edit);
        }
        undo();
        set_left_colour(LEFT_COLOUR);
        set_right_colour(RIGHT_COLOUR);
        set_current_tool(TOOL_SELECT);
        drag_cells(20, 20, 30, 28);
        copy_selection();
        ASSERT_EQ(undo_steps(), 1);
        ASSERT_EQ(redo_steps(), 1);
        ASSERT_EQ(selection().state, SEL_MADE);
    }

    ScriptedPrompts script;
    int (*saved_export_question)(ExportChoice *) = nullptr;
    int (*saved_desktop_size)(int *, int *) = nullptr;
    std::string picture, avatar_file;
};

TEST_F(UndoSteps, EveryCommandThatChangesTheAvatarIsOneStepAndAnyOtherNone) {
    // What changes the avatar in the scene; the history's own moves are
    // checked apart.
    const std::set<std::string> edits = {"mirror",
                                         "flip",
                                         "turn clockwise",
                                         "turn counter-clockwise",
                                         "shift left",
                                         "shift right",
                                         "shift up",
                                         "shift down",
                                         "paste",
                                         "load image",
                                         "replace colour in face",
                                         "replace colour in all faces"};
    // The manual, About and the menu bar only show a window of their own,
    // which waits for the user.
    const std::set<std::string> shown_only = {"manual", "about", "menu bar"};
    int shown_only_seen = 0;
    const CommandTable *table = command_table();
    int edits_seen = 0;
    for (int i = 0; i < table->count; i++) {
        const Command &c = table->rows[i];
        if (!c.run && !c.run_with)
            continue;
        if (shown_only.count(c.name)) {
            shown_only_seen++;
            continue;
        }
        SCOPED_TRACE(c.name);
        set_scene();
        // Every file dialog cancelled but Open's and Load Image's.
        std::string name = c.name;
        script.clear();
        script.path_default = name == "open" ? avatar_file : name == "load image" ? picture : "";
        std::vector<int> pixels = avatar_pixels();
        int undo_before = undo_steps(), redo_before = redo_steps();
        int modified_before = document_modified();
        run_command(c, c.arg);
        clear_keybuf();

        if (name == "undo" || name == "redo") {
            // A move along the history, no step of its own.
            int way = name == "undo" ? -1 : 1;
            EXPECT_EQ(undo_steps(), undo_before + way);
            EXPECT_EQ(redo_steps(), redo_before - way);
            EXPECT_NE(avatar_pixels(), pixels);
            continue;
        }
        if (name == "new" || name == "open" || name == "recent avatar") {
            // Another document, with a history of its own.
            EXPECT_EQ(undo_steps(), 0);
            EXPECT_EQ(redo_steps(), 0);
            EXPECT_EQ(document_modified(), 0);
            EXPECT_EQ(the_document().path, name == "new" ? std::string() : avatar_file);
            continue;
        }
        bool changed = avatar_pixels() != pixels;
        EXPECT_EQ(changed, edits.count(name) == 1) << "the avatar changed";
        EXPECT_EQ(undo_steps(), undo_before + (changed ? 1 : 0));
        EXPECT_EQ(document_modified(), changed ? 1 : modified_before);
        edits_seen += changed;
    }
    EXPECT_EQ(edits_seen, (int)edits.size());
    EXPECT_EQ(shown_only_seen, (int)shown_only.size());
}

// A stroke of every tool that changes the face is one step; the same stroke
// in the colour already there is none.
TEST_F(UndoSteps, EveryToolsStrokeIsOneStepOnlyWhenItChangesTheFace) {
    for (int tool = 0; tool < TOOL_COUNT; tool++)
        for (bool changes : {true, false}) {
            SCOPED_TRACE(testing::Message() << "tool " << tool << (changes ? "" : " unchanged"));
            open_blank_avatar();
            set_current_tool(tool);
            set_left_colour(changes ? LEFT_COLOUR : 0);
            drag_cells(10, 10, 20, 15);
            int step = changes && tool != TOOL_SELECT ? 1 : 0;
            EXPECT_EQ(undo_steps(), step);
            EXPECT_EQ(document_modified(), step);
            // A second stroke on top of the first changes nothing more (the
            // select tool's would grab the selection, a step of its own).
            if (tool != TOOL_SELECT) {
                drag_cells(10, 10, 20, 15);
                EXPECT_EQ(undo_steps(), step);
            }
        }
}

} // namespace
