// Replace Colour: the left colour becomes the right one in the face shown or
// in all four, as one undo step, and nothing at all when nothing would change.
#include <allegro.h>
#include <gtest/gtest.h>

#include "document/document.h"
#include "document/avatar.h"
#include "document/history.h"
#include "editing/replace_colour.h"
#include "editing/selection.h"
#include "tests/support/canvas_driver.h"
#include "ui/command_table.h"
#include "ui/history_commands.h"

namespace {

// The tests paint known areas of colour into all four faces, run the replacement through a menu
// command or a direct call, and judge it by counting pixels per colour. The counts come from the
// painted sizes, so a wrong face or a missed pixel shows as a number. The fixture paints straight
// into the bitmaps, which leaves the undo history empty; the tests then also check the step count,
// the modified flag and the state of a floating paste.
enum { OLD = 157, NEW = 222, OTHER = 180 };

class ReplaceColour : public CanvasFixture {
  protected:
    // Each face: OLD in a band whose width grows with the face, OTHER beside it.
    void paint_faces() {
        // rectfill includes both corners, so face i gets i + 1 columns of 58 rows: face 2 holds 3
        // * 58 = 174 pixels. The OTHER block is 6 x 11 = 66 pixels and starts at column 40, clear
        // of the widest band.
        for (int i = 0; i < FRAME_COUNT; i++) {
            BITMAP *f = the_document().avatar->frames[i];
            rectfill(f, 0, 0, i, 57, OLD);
            rectfill(f, 40, 10, 45, 20, OTHER);
        }
        // Face 2 is the one shown, so the single-face command may change only the third entry of
        // face_changes.
        set_current_face(2);
        set_left_colour(OLD);
        set_right_colour(NEW);
    }
    int count_in(int face, int colour) {
        return count_color(the_document().avatar->frames[face], colour);
    }
};

TEST_F(ReplaceColour, InTheFaceShownOrInAllFourAsOneUndoStep) {
    struct Case {
        const char *command;
        bool face_changes[FRAME_COUNT];
    };
    const Case cases[] = {
        {"replace colour in face", {false, false, true, false}},
        {"replace colour in all faces", {true, true, true, true}},
    };
    for (const Case &c : cases) {
        // Each case needs a fresh document, or it would start with the replaced pixels and the
        // undo step of the case before.
        open_blank_avatar();
        paint_faces();
        ASSERT_TRUE(run_command(*find_command(c.command), 0));
        for (int i = 0; i < FRAME_COUNT; i++) {
            int band = 58 * (i + 1);
            EXPECT_EQ(count_in(i, NEW), c.face_changes[i] ? band : 0)
                << c.command << ", face " << i;
            EXPECT_EQ(count_in(i, OLD), c.face_changes[i] ? 0 : band)
                << c.command << ", face " << i;
            EXPECT_EQ(count_in(i, OTHER), 66) << c.command << ", face " << i;
        }
        EXPECT_EQ(undo_steps(), 1) << c.command;
        EXPECT_TRUE(document_modified()) << c.command;

        // One undo must bring back every face, also after the command that changed all four.
        undo();
        for (int i = 0; i < FRAME_COUNT; i++) {
            EXPECT_EQ(count_in(i, OLD), 58 * (i + 1)) << c.command << " undone, face " << i;
            EXPECT_EQ(count_in(i, NEW), 0) << c.command << " undone, face " << i;
        }
        redo();
        for (int i = 0; i < FRAME_COUNT; i++)
            EXPECT_EQ(count_in(i, NEW), c.face_changes[i] ? 58 * (i + 1) : 0)
                << c.command << " redone, face " << i;
    }
}

TEST_F(ReplaceColour, NothingToReplaceMakesNoUndoStep) {
    struct Case {
        const char *what;
        int left, right;
    };
    // Colour 33 is neither painted nor the background; OLD to OLD matches 580 pixels over the four
    // faces but would alter none.
    const Case cases[] = {
        {"a colour no face has", 33, NEW},
        {"both colours the same", OLD, OLD},
    };
    for (const Case &c : cases) {
        open_blank_avatar();
        paint_faces();
        set_left_colour(c.left);
        set_right_colour(c.right);
        EXPECT_EQ(replace_colour(0, FRAME_COUNT - 1), 0) << c.what;
        EXPECT_EQ(undo_steps(), 0) << c.what;
        EXPECT_FALSE(document_modified()) << c.what;
    }
}

TEST_F(ReplaceColour, SeeThroughPixelsCanBeReplaced) {
    paint_faces();
    set_left_colour(0);
    // The background is 0, so face 2 has 3712 - 174 - 66 = 3472 such pixels, and the call returns
    // how many it replaced.
    EXPECT_EQ(replace_colour(2, 2), 64 * 58 - 3 * 58 - 66);
    EXPECT_EQ(count_in(2, 0), 0);
    EXPECT_EQ(count_in(1, 0), 64 * 58 - 2 * 58 - 66) << "the other faces keep theirs";
}

TEST_F(ReplaceColour, PastedPixelsStayAndAreReplacedWithTheRest) {
    paint_faces();
    // Copy the band's top rows and paste them at the top left, over the band.
    set_current_tool(TOOL_SELECT);
    drag_cells(0, 30, 2, 33);
    copy_selection();
    paste_selection();
    // The drag carries the 3 x 4 paste 19 cells right, off the band, so its 12 pixels add to the
    // 174 already there.
    drag_cells(1, 1, 20, 1);
    ASSERT_NE(selection().state, SEL_NONE);
    int pasted_old = count_in(2, OLD);
    ASSERT_GT(pasted_old, 3 * 58) << "the paste added pixels of the old colour";

    // The paste has made its own step, so the replacement is measured against this count.
    int steps = undo_steps();
    EXPECT_EQ(replace_colour(2, 2), pasted_old);
    EXPECT_EQ(selection().state, SEL_NONE);
    EXPECT_EQ(count_in(2, OLD), 0);
    EXPECT_EQ(count_in(2, NEW), pasted_old);
    EXPECT_EQ(undo_steps(), steps + 1);
}

} // namespace
