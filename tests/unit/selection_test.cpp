// The select tool's rectangle, its moves, copy and paste, driven through the
// mouse ticks and the commands.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document.h"
#include "document/history.h"
#include "ui/history_commands.h"
#include "editing/selection.h"
#include "editing/transforms.h"
#include "tests/support/canvas_driver.h"
#include "tests/support/picture_compare.h"

namespace {

// A picture with no see-through pixel, different from cell to cell.
int picture_pixel(int x, int y) {
    // The remainder is 0 to 249, so adding 1 keeps the result off 0, the see-through value. (10,
    // 10) gives 81 and its right neighbour 82. Values do repeat further off: (7, 0) and (0, 1) are
    // both 8.
    return 1 + (x + 7 * y) % 250;
}

// Both ends belong to the rectangle: x1 = 10 and x2 = 14 make five columns.
bool inside(const CellRect &r, int x, int y) {
    return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}

// Tests start with the select tool and a fully painted frame. The painting goes straight into the
// bitmap, past the history, so undo counts start at 0.
class Selection : public CanvasFixture {
  protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        set_current_tool(TOOL_SELECT);
        paint(current_frame_bitmap());
    }
    void TearDown() override {
        // Copies are freed here and not in the tests, because a failed ASSERT leaves a test early.
        for (BITMAP *b : kept)
            destroy_bitmap(b);
        CanvasFixture::TearDown();
    }
    void paint(BITMAP *f) {
        for (int y = 0; y < f->h; y++)
            for (int x = 0; x < f->w; x++)
                putpixel(f, x, y, picture_pixel(x, y));
    }
    BITMAP *copy_of(BITMAP *f) {
        BITMAP *b = create_bitmap(f->w, f->h);
        blit(f, b, 0, 0, 0, 0, f->w, f->h);
        kept.push_back(b);
        return b;
    }
    // Press at window (x, y), move by (dx, dy) pixels over two more ticks, release.
    void drag_pixels(int x, int y, int dx, int dy, int buttons = LEFT) {
        mouse_tick(x, y, buttons);
        // Halving rounds toward zero, but the next tick uses the full distance, so an odd drag
        // still ends exactly: 5 pixels go by way of 2.
        mouse_tick(x + dx / 2, y + dy / 2, buttons);
        mouse_tick(x + dx, y + dy, buttons);
        release_tick();
    }
    // Drags the selection by whole cells, pressing on its top-left cell.
    void drag_selection_by(int dx, int dy, int buttons = LEFT) {
        // The rectangle is live and changes during the drag; the press point is worked out from it
        // beforehand. The top-left cell must be on the frame, or the press would miss the canvas.
        // A cell is 5 pixels wide.
        const CellRect &r = selection().rect;
        drag_pixels(cell_x(r.x1), cell_y(r.y1), 5 * dx, 5 * dy, buttons);
    }
    std::vector<BITMAP *> kept;
};

// The picture at commit time with the source rectangle vacated and its
// pixels drawn, see-through where 0, at the offset (dx, dy).
::testing::AssertionResult moved_picture(BITMAP *frame, BITMAP *commit, CellRect s, int dx,
                                         int dy) {
    CellRect to{s.x1 + dx, s.y1 + dy, s.x2 + dx, s.y2 + dy};
    for (int y = 0; y < frame->h; y++)
        for (int x = 0; x < frame->w; x++) {
            // The hole comes first and the moved pixels go over it, so where source and target
            // overlap the moved pixel wins.
            int under = inside(s, x, y) ? 0 : getpixel(commit, x, y);
            int expected = under;
            if (inside(to, x, y)) {
                // Pixels come from the picture at commit, never from the frame, which may already
                // have been drawn over. getpixel gives -1 outside the bitmap, so the test for p >
                // 0 skips see-through pixels and source cells beyond the frame alike.
                int p = getpixel(commit, x - dx, y - dy);
                if (p > 0)
                    expected = p;
            }
            if (getpixel(frame, x, y) != expected)
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is " << getpixel(frame, x, y) << ", not "
                       << expected;
        }
    return ::testing::AssertionSuccess();
}

// Three cells along one axis are enough: 10 to 12 makes a selection even when the other axis spans
// a single cell, while 10 to 11 on both axes does not.
TEST_F(Selection, RubberBandCommitsOnlyAtThreeCellsAcross) {
    struct Case {
        int x1, y1, x2, y2;
        int state;
    } cases[] = {
        {10, 10, 11, 11, SEL_NONE}, {10, 10, 12, 10, SEL_MADE}, {10, 10, 10, 12, SEL_MADE},
        {10, 10, 10, 10, SEL_NONE}, {12, 14, 4, 9, SEL_MADE},
    };
    for (const Case &c : cases) {
        // Without this, a press inside the selection left by the case before would grab it and
        // start no band.
        drop_selection();
        mouse_tick(cell_x(c.x1), cell_y(c.y1), LEFT);
        mouse_tick(cell_x(c.x2), cell_y(c.y2), LEFT);
        EXPECT_EQ(selection().state, SEL_RUBBER_BAND);
        // A copy, so that the values from before the release can be compared with the committed
        // source. The last case drags up and to the left, from (12, 14) to (4, 9), and must still
        // give 4 to 12 and 9 to 14.
        CellRect r = selection().rect;
        EXPECT_EQ(r.x1, std::min(c.x1, c.x2));
        EXPECT_EQ(r.x2, std::max(c.x1, c.x2));
        EXPECT_EQ(r.y1, std::min(c.y1, c.y2));
        EXPECT_EQ(r.y2, std::max(c.y1, c.y2));
        release_tick();
        EXPECT_EQ(selection().state, c.state) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        if (c.state == SEL_MADE) {
            EXPECT_EQ(selection().source.x1, r.x1);
            EXPECT_EQ(selection().source.y2, r.y2);
            // The buffer holds the whole frame as it was at commit, not only the selected cells.
            EXPECT_TRUE(same_picture(selection().buffer.get(), current_frame_bitmap()));
        }
    }
    EXPECT_EQ(undo_steps(), 0) << "making a selection changes nothing";
    EXPECT_EQ(document_modified(), 0);
}

TEST_F(Selection, PressOutsideStartsANewBandWithAnUndoStepOnlyFromMade) {
    drag_cells(10, 10, 14, 14);
    ASSERT_EQ(selection().state, SEL_MADE);
    // The step is made by the press itself, before the new band has any size.
    mouse_tick(cell_x(30), cell_y(30), LEFT);
    EXPECT_EQ(selection().state, SEL_RUBBER_BAND);
    EXPECT_EQ(undo_steps(), 1);
    mouse_tick(cell_x(35), cell_y(33), LEFT);
    release_tick();
    ASSERT_EQ(selection().state, SEL_MADE);
    EXPECT_EQ(selection().rect.x1, 30);

    // Lifting the second selection makes step 2. The press outside that follows must leave the
    // count there, as the moved selection already has its step.
    drag_selection_by(2, 0);
    ASSERT_EQ(selection().state, SEL_MOVED);
    EXPECT_EQ(undo_steps(), 2);
    drag_cells(5, 5, 8, 8);
    EXPECT_EQ(selection().state, SEL_MADE);
    EXPECT_EQ(undo_steps(), 2) << "no step from a moved selection";
}

TEST_F(Selection, PointerMovesInWholeStepsOfFivePixels) {
    struct Case {
        int pixels, cells;
    } cases[] = {{4, 0}, {5, 1}, {-5, -1}, {9, 1}, {10, 2}, {-4, 0}, {-9, -1}};
    // The distance is divided by 5 and rounded toward zero in both directions: -4 gives 0 and -9
    // gives -1, where rounding down would give -1 and -2. It counts from the press, so 9 pixels
    // reached by way of 4 still make one step.
    for (const Case &c : cases) {
        drop_selection();
        drag_cells(20, 20, 24, 23);
        ASSERT_EQ(selection().state, SEL_MADE);
        drag_pixels(cell_x(22), cell_y(21), c.pixels, c.pixels);
        EXPECT_EQ(selection().rect.x1, 20 + c.cells) << c.pixels;
        EXPECT_EQ(selection().rect.y2, 23 + c.cells) << c.pixels;
        EXPECT_EQ(selection().drag_offset.dx, c.cells) << c.pixels;
    }
}

TEST_F(Selection, DragLeavesAHoleAndDrawsThePixelsSeeThrough) {
    BITMAP *f = current_frame_bitmap();
    // This pixel must be set before the copy and the selection are taken. Moved by (3, 2) it lands
    // on (15, 13), just right of the hole, where the picture has to show through it.
    putpixel(f, 12, 11, 0);
    BITMAP *commit = copy_of(f);
    drag_cells(10, 10, 14, 13);
    drag_selection_by(3, 2);
    EXPECT_EQ(selection().state, SEL_MOVED);
    EXPECT_TRUE(moved_picture(f, commit, CellRect{10, 10, 14, 13}, 3, 2));
    // Spot checks: vacated cells are 0, the see-through pixel shows the picture.
    EXPECT_EQ(getpixel(f, 10, 10), 0);
    EXPECT_EQ(getpixel(f, 15, 13), picture_pixel(15, 13));
    // (13, 12) lies in the vacated rectangle and under the moved one, so it shows the pixel that
    // came from (10, 10).
    EXPECT_EQ(getpixel(f, 13, 12), picture_pixel(10, 10));
}

// A band dragged past the canvas edge reaches cells outside the frame; the
// part inside the frame moves as usual.
TEST_F(Selection, SelectionHangingOverTheFrameEdgeMoves) {
    // The frame ends at column 63 and row 57. The first band has 4 x 8 of its cells inside, the
    // second 4 x 4 with its top-left cell outside, which is why a cell to grab is given
    // separately.
    struct Case {
        int press_x, press_y, to_x, to_y; // window pixels of the band, pressed on the canvas
        CellRect rect;
        int grab_x, grab_y; // a cell of the selection inside the frame
        int dx, dy;
    } cases[] = {
        {cell_x(60), cell_y(50), 400, 420, CellRect{60, 50, 78, 72}, 61, 51, -10, -10},
        {cell_x(3), cell_y(3), -20, -20, CellRect{-5, -15, 3, 3}, 1, 1, 10, 12},
    };
    for (const Case &c : cases) {
        open_blank_avatar();
        set_current_tool(TOOL_SELECT);
        paint(current_frame_bitmap());
        BITMAP *commit = copy_of(current_frame_bitmap());
        mouse_tick(c.press_x, c.press_y, LEFT);
        mouse_tick(c.to_x, c.to_y, LEFT);
        release_tick();
        ASSERT_EQ(selection().state, SEL_MADE);
        const CellRect &r = selection().rect;
        EXPECT_EQ(r.x1, c.rect.x1);
        EXPECT_EQ(r.y1, c.rect.y1);
        EXPECT_EQ(r.x2, c.rect.x2);
        EXPECT_EQ(r.y2, c.rect.y2);
        // The press has to fall on the given cell, since the second rectangle's own corner is off
        // the canvas.
        drag_pixels(cell_x(c.grab_x), cell_y(c.grab_y), 5 * c.dx, 5 * c.dy);
        EXPECT_TRUE(moved_picture(current_frame_bitmap(), commit, c.rect, c.dx, c.dy));
        // The clipboard's (0, 0) stands for the top-left cell, in the frame or not.
        copy_selection();
        // The clipboard outlives the document it was copied from. On a blank frame a pixel found
        // afterwards can only come from the paste.
        open_blank_avatar();
        paste_selection();
        // The first cell of the selection inside the frame. For the second case it is (0, 0),
        // which is 5 right and 15 down from the corner (-5, -15), so it is looked for at (5, 15).
        int fx = std::max(c.rect.x1, 0), fy = std::max(c.rect.y1, 0);
        EXPECT_EQ(getpixel(current_frame_bitmap(), fx - c.rect.x1, fy - c.rect.y1),
                  picture_pixel(fx, fy));
    }
}

TEST_F(Selection, RightButtonDragLiftsAndMovesLikeTheLeft) {
    BITMAP *f = current_frame_bitmap();
    BITMAP *commit = copy_of(f);
    drag_cells(10, 10, 14, 13);
    drag_selection_by(4, 1, RIGHT);
    EXPECT_EQ(selection().state, SEL_MOVED);
    EXPECT_TRUE(moved_picture(f, commit, CellRect{10, 10, 14, 13}, 4, 1));
    // The press is on the corner's new place, (14, 11). Offsets add up to (4 - 2, 1 + 3) = (2, 4),
    // and only the first drag, which lifts the pixels, makes an undo step.
    drag_selection_by(-2, 3, RIGHT);
    EXPECT_TRUE(moved_picture(f, commit, CellRect{10, 10, 14, 13}, 2, 4));
    EXPECT_EQ(undo_steps(), 1);
}

TEST_F(Selection, DragsAddUpAndUndoTogether) {
    BITMAP *f = current_frame_bitmap();
    BITMAP *before = copy_of(f);
    drag_cells(10, 10, 14, 13);
    // Over other pixels and on: what it passed over comes back.
    drag_selection_by(2, 1);
    drag_selection_by(3, 0);
    drag_selection_by(1, 4);
    // The three drags sum to (6, 5), and the result must equal a single move by that much, with no
    // trace of the places in between.
    EXPECT_TRUE(moved_picture(f, before, CellRect{10, 10, 14, 13}, 6, 5));
    EXPECT_EQ(selection().drag_offset.dx, 6);
    EXPECT_EQ(selection().drag_offset.dy, 5);
    EXPECT_EQ(undo_steps(), 1);

    undo();
    // The frame is asked for again after the undo and not taken from f, so the check looks at the
    // bitmap now in the document.
    EXPECT_TRUE(same_picture(before, current_frame_bitmap()));
    EXPECT_EQ(selection().state, SEL_NONE);
}

TEST_F(Selection, EndingTheSelectionKeepsThePixelsWhereTheyWereDrawn) {
    struct Case {
        const char *name;
        void (*end)();
        bool keeps_frame; // the frame stays as the last drag drew it
    } cases[] = {
        {"frame switch",
         [] { drag_cells(0, 0, 0, 0), mouse_tick(8 + 10, 370, LEFT), release_tick(); }, true},
        {"tool change", [] { mouse_tick(32 * TOOL_LINE + 5, 30, LEFT), release_tick(); }, true},
        {"transform", [] { flip_frame(); }, false},
        {"undo", [] { undo(); }, false},
        {"redo", [] { redo(); }, false},
    };
    for (const Case &c : cases) {
        open_blank_avatar();
        set_current_tool(TOOL_SELECT);
        set_current_face(0);
        paint(current_frame_bitmap());
        drag_cells(10, 10, 14, 13);
        drag_selection_by(3, 2);
        ASSERT_EQ(selection().state, SEL_MOVED);
        BITMAP *moved = copy_of(current_frame_bitmap());
        // The bitmap the drag drew on is remembered, so the comparison stays with it whatever face
        // is shown once the selection has ended.
        BITMAP *moved_frame = current_frame_bitmap();
        c.end();
        EXPECT_EQ(selection().state, SEL_NONE) << c.name;
        // An ended selection leaves its layer empty: all 3712 pixels are 0.
        EXPECT_EQ(count_color(selection().layer.get(), 0), 64 * 58) << c.name;
        if (c.keeps_frame) {
            EXPECT_TRUE(same_picture(moved_frame, moved)) << c.name;
        }
    }
}

TEST_F(Selection, ClickingTheSelectToolAgainKeepsTheSelection) {
    drag_cells(10, 10, 14, 13);
    // Tool buttons are 32 pixels wide, so this presses the button of the tool already in use.
    // Pressing another tool's button ends the selection.
    mouse_tick(32 * TOOL_SELECT + 5, 30, LEFT);
    release_tick();
    EXPECT_EQ(selection().state, SEL_MADE);
}

TEST_F(Selection, CopyNeedsTheSelectToolAndAMadeSelection) {
    mouse_tick(cell_x(10), cell_y(10), LEFT);
    mouse_tick(cell_x(14), cell_y(14), LEFT);
    // The refused copies have to come before the one that works, because a filled clipboard would
    // hide them.
    copy_selection();
    EXPECT_EQ(editor_clipboard().picture.get(), nullptr) << "a band still being dragged";
    release_tick();
    // Setting the tool directly leaves the selection in place, so the copy works again once the
    // select tool is back.
    set_current_tool(TOOL_PENCIL);
    copy_selection();
    EXPECT_EQ(editor_clipboard().picture.get(), nullptr);
    set_current_tool(TOOL_SELECT);
    EXPECT_EQ(copy_selection(), 1);
    ASSERT_NE(editor_clipboard().picture.get(), nullptr);
}

TEST_F(Selection, CopyAfterAMoveTakesThePixelsAsAtCommit) {
    BITMAP *commit = copy_of(current_frame_bitmap());
    drag_cells(10, 10, 14, 13);
    drag_selection_by(2, 2);
    copy_selection();
    ASSERT_NE(editor_clipboard().picture.get(), nullptr);
    for (int y = 0; y < 58; y++)
        for (int x = 0; x < 64; x++) {
            // The clipboard picture is as large as the frame, with the 5 x 4 selected pixels at
            // its top left and 0 elsewhere. They are read from (10, 10), where they were at
            // commit, and not from (12, 12), where the drag left them.
            int expected = x < 5 && y < 4 ? getpixel(commit, 10 + x, 10 + y) : 0;
            ASSERT_EQ(getpixel(editor_clipboard().picture.get(), x, y), expected) << x << "," << y;
        }
    // The rectangle, unlike the pixels, follows the move: 10 + 2 = 12 and 13 + 2 = 15.
    EXPECT_EQ(editor_clipboard().rect.x1, 12);
    EXPECT_EQ(editor_clipboard().rect.y2, 15);
}

TEST_F(Selection, PasteShowsOnlyTheLastCopyAtTheTopLeft) {
    BITMAP *commit = copy_of(current_frame_bitmap());
    // The first copy is 20 x 20 and the second only 3 x 3, so anything left over from the first
    // would raise the count of pasted pixels above 9.
    drag_cells(5, 5, 24, 24);
    copy_selection();
    drag_cells(30, 30, 32, 32);
    copy_selection();
    open_blank_avatar();
    set_current_tool(TOOL_SELECT);
    paste_selection();
    BITMAP *f = current_frame_bitmap();
    EXPECT_EQ(count_color(f, 0), 64 * 58 - 9);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 3; x++)
            EXPECT_EQ(getpixel(f, x, y), getpixel(commit, 30 + x, 30 + y));
    EXPECT_EQ(selection().state, SEL_PASTED);
    const CellRect &r = selection().rect;
    EXPECT_EQ(r.x1, 0);
    EXPECT_EQ(r.y1, 0);
    EXPECT_EQ(r.x2, 2);
    EXPECT_EQ(r.y2, 2);
    EXPECT_EQ(undo_steps(), 1) << "the paste is one undo step";
    undo();
    EXPECT_EQ(count_color(current_frame_bitmap(), 0), 64 * 58);
}

TEST_F(Selection, PasteOnAnotherFrame) {
    BITMAP *commit = copy_of(current_frame_bitmap());
    drag_cells(5, 6, 9, 8);
    copy_selection();
    // Thumbnails are 85 pixels apart from x = 8 on, so x = 188 is inside the one of face 2.
    mouse_tick(8 + 85 * 2 + 10, 370, LEFT);
    release_tick();
    ASSERT_EQ(current_face(), 2);
    paste_selection();
    BITMAP *f = current_frame_bitmap();
    EXPECT_EQ(getpixel(f, 0, 0), getpixel(commit, 5, 6));
    EXPECT_EQ(getpixel(f, 4, 2), getpixel(commit, 9, 8));
    EXPECT_EQ(count_color(f, 0), 64 * 58 - 15);
    // The copy was made on face 0, which must stay as it was.
    EXPECT_TRUE(same_picture(commit, the_document().avatar->frames[0]));
}

TEST_F(Selection, PastedSelectionIsGrabbedByEveryPressAndKeepsItsExtent) {
    BITMAP *commit = copy_of(current_frame_bitmap());
    drag_cells(10, 10, 12, 11);
    copy_selection();
    // A larger committed rectangle than the pasted one.
    drag_cells(30, 30, 40, 45);
    // What the paste floats over: the cells it leaves must go back to this picture.
    BITMAP *before_paste = copy_of(current_frame_bitmap());
    paste_selection();
    // Grabbed on the very next tick, with no idle tick in between.
    drag_pixels(cell_x(1), cell_y(1), 10, 5);
    EXPECT_EQ(selection().state, SEL_PASTE_DRAGGING);
    // Far outside it, a press still drags it further.
    drag_pixels(cell_x(50), cell_y(50), 5, 15);
    EXPECT_EQ(selection().state, SEL_PASTE_DRAGGING);
    // The two drags add up to (2 + 1, 1 + 3) = (3, 4) cells. The pasted 3 x 2 extent then covers
    // columns 3 to 5 and rows 4 to 5, and nothing of the larger 11 x 16 selection remains in it.
    const CellRect &r = selection().rect;
    EXPECT_EQ(r.x1, 3);
    EXPECT_EQ(r.y1, 4);
    EXPECT_EQ(r.x2, 5);
    EXPECT_EQ(r.y2, 5);
    BITMAP *f = current_frame_bitmap();
    for (int y = 0; y < 58; y++)
        for (int x = 0; x < 64; x++) {
            bool on = x >= 3 && x <= 5 && y >= 4 && y <= 5;
            int expected =
                on ? getpixel(commit, 10 + x - 3, 10 + y - 4) : getpixel(before_paste, x, y);
            ASSERT_EQ(getpixel(f, x, y), expected) << x << "," << y;
        }
}

TEST_F(Selection, CopyWhileAPasteFloatsCopiesThePastedPixels) {
    BITMAP *commit = copy_of(current_frame_bitmap());
    drag_cells(20, 20, 22, 22);
    copy_selection();
    open_blank_avatar();
    set_current_tool(TOOL_SELECT);
    paste_selection();
    // 10 pixels move the paste two cells right, so its place no longer agrees with that of the
    // pixels in the clipboard.
    drag_pixels(cell_x(0), cell_y(0), 10, 0);
    copy_selection();
    // Both ends count, so a difference of 2 means three cells.
    EXPECT_EQ(editor_clipboard().rect.x2 - editor_clipboard().rect.x1, 2);
    EXPECT_EQ(editor_clipboard().rect.y2 - editor_clipboard().rect.y1, 2);
    // A second blank frame makes sure that the 9 pixels counted come from the second copy.
    open_blank_avatar();
    paste_selection();
    BITMAP *f = current_frame_bitmap();
    EXPECT_EQ(count_color(f, 0), 64 * 58 - 9);
    EXPECT_EQ(getpixel(f, 0, 0), getpixel(commit, 20, 20));
    EXPECT_EQ(getpixel(f, 2, 2), getpixel(commit, 22, 22));
}

TEST_F(Selection, PastedPictureFloatsAtItsOwnSizeAndIsOneUndoStep) {
    BITMAP *before = copy_of(current_frame_bitmap());
    // A selection under way is let go for the picture.
    drag_cells(30, 30, 40, 40);
    // 7 x 3, its middle column see-through.
    BITMAP *picture = create_bitmap(7, 3);
    // The test keeps ownership of the picture it pastes, and TearDown frees it.
    kept.push_back(picture);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 7; x++)
            putpixel(picture, x, y, x == 3 ? 0 : 200 + x);
    // Pasting a picture does not depend on the select tool being current.
    set_current_tool(TOOL_PENCIL);
    // Counted just before the paste, since only the difference matters here.
    int steps = undo_steps();
    paste_picture(picture);
    EXPECT_EQ(selection().state, SEL_PASTED);
    const CellRect &r = selection().rect;
    EXPECT_EQ(r.x1, 0);
    EXPECT_EQ(r.y1, 0);
    EXPECT_EQ(r.x2, 6);
    EXPECT_EQ(r.y2, 2);
    EXPECT_EQ(undo_steps(), steps + 1);
    BITMAP *f = current_frame_bitmap();
    for (int y = 0; y < 58; y++)
        for (int x = 0; x < 64; x++) {
            bool on = x < 7 && y < 3 && x != 3;
            ASSERT_EQ(getpixel(f, x, y), on ? 200 + x : getpixel(before, x, y)) << x << "," << y;
        }
    // The select tool drags it with its own extent; what it covered comes back.
    set_current_tool(TOOL_SELECT);
    // Two cells right and one down: the picture now covers columns 2 to 8 and rows 1 to 3. Its
    // see-through column 3 lies over column 5, so the old pixel shows at (5, 1), and its first
    // column, 200, is at (2, 1).
    drag_pixels(cell_x(0), cell_y(0), 10, 5);
    EXPECT_EQ(r.x1, 2);
    EXPECT_EQ(r.x2, 8);
    EXPECT_EQ(r.y2, 3);
    EXPECT_EQ(getpixel(f, 0, 0), getpixel(before, 0, 0));
    EXPECT_EQ(getpixel(f, 2, 1), 200);
    EXPECT_EQ(getpixel(f, 5, 1), getpixel(before, 5, 1));
    // One undo takes back the paste together with the drag that followed it.
    undo();
    EXPECT_TRUE(same_picture(current_frame_bitmap(), before));
}

TEST_F(Selection, PasteIsLetGoWhenAnotherToolDraws) {
    drag_cells(20, 20, 22, 22);
    copy_selection();
    open_blank_avatar();
    set_current_tool(TOOL_PENCIL);
    set_left_colour(9);
    paste_selection();
    ASSERT_EQ(selection().state, SEL_PASTED);
    // The press both lets go of the paste and draws with the pencil. The pasted pixels stay in the
    // frame at the top left.
    mouse_tick(cell_x(30), cell_y(30), LEFT);
    release_tick();
    EXPECT_EQ(selection().state, SEL_NONE);
    BITMAP *drawn = copy_of(current_frame_bitmap());
    EXPECT_EQ(getpixel(drawn, 30, 30), 9);
    EXPECT_NE(getpixel(drawn, 1, 1), 0);
    // A later select-tool press starts a band and rebuilds nothing.
    set_current_tool(TOOL_SELECT);
    mouse_tick(cell_x(1), cell_y(1), LEFT);
    // The band crosses the pasted pixels. If the paste were still held, the press would drag it
    // and the frame would change.
    mouse_tick(cell_x(6), cell_y(1), LEFT);
    release_tick();
    EXPECT_TRUE(same_picture(drawn, current_frame_bitmap()));
}

TEST_F(Selection, PasteIsLetGoWhenATransformRunsWhateverTheTool) {
    drag_cells(20, 20, 22, 22);
    copy_selection();
    open_blank_avatar();
    set_current_tool(TOOL_RECT);
    paste_selection();
    // The paste covers columns 0 to 2, so one step to the right puts its first column at 1 and
    // leaves 0 behind at the left.
    shift_frame_right();
    EXPECT_EQ(selection().state, SEL_NONE);
    BITMAP *shifted = copy_of(current_frame_bitmap());
    EXPECT_EQ(getpixel(shifted, 0, 0), 0);
    EXPECT_NE(getpixel(shifted, 1, 0), 0);
    set_current_tool(TOOL_SELECT);
    // The press is on the shifted pixels, where a paste still floating would be grabbed and
    // redrawn.
    drag_pixels(cell_x(2), cell_y(1), 10, 10);
    EXPECT_TRUE(same_picture(shifted, current_frame_bitmap()));
}

TEST_F(Selection, ThumbnailDropsAPasteWhateverTheTool) {
    drag_cells(20, 20, 22, 22);
    copy_selection();
    set_current_tool(TOOL_FILL);
    paste_selection();
    // This is the thumbnail of face 0, already the one shown, so the paste ends even though the
    // face does not change.
    mouse_tick(8 + 10, 370, LEFT);
    release_tick();
    EXPECT_EQ(selection().state, SEL_NONE);
}

TEST_F(Selection, ADraggedSelectionKeepsACellOnTheFrame) {
    // The limit leaves one row or column on the frame. Columns 10 to 14 can go left by 14, which
    // puts x2 at 0, or right by 53, which puts x1 at 63; down, 47 puts y1 at 57. The paste starts
    // at 0, so its limits are -4, 63 and 57.
    struct Case {
        const char *name;
        bool pasted;
        int dx, dy;           // cells the pointer travels
        int kept_dx, kept_dy; // the offset the selection is given
    } cases[] = {
        {"far left", false, -40, 0, -14, 0},
        {"far right", false, 80, 0, 53, 0},
        {"far up", false, 0, -40, 0, -14},
        {"far down", false, 0, 70, 0, 47},
        {"paste far up left", true, -30, -30, -4, -4},
        {"paste far down right", true, 90, 90, 63, 57},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open_blank_avatar();
        set_current_tool(TOOL_SELECT);
        paint(current_frame_bitmap());
        BITMAP *commit = copy_of(current_frame_bitmap());
        CellRect s{10, 10, 14, 14};
        drag_cells(s.x1, s.y1, s.x2, s.y2);
        if (c.pasted) {
            copy_selection();
            paste_selection();
            // The picture to come back to now includes the paste at the top left, so the copy is
            // taken again and the rectangle becomes the pasted one.
            commit = copy_of(current_frame_bitmap());
            s = CellRect{0, 0, 4, 4};
        }
        // The pointer runs off the window's edges; the selection stops at the frame's.
        drag_pixels(cell_x(s.x1), cell_y(s.y1), 5 * c.dx, 5 * c.dy);
        const CellRect &r = selection().rect;
        EXPECT_EQ(r.x1, s.x1 + c.kept_dx);
        EXPECT_EQ(r.y1, s.y1 + c.kept_dy);
        EXPECT_TRUE(r.x2 >= 0 && r.x1 <= FRAME_W - 1 && r.y2 >= 0 && r.y1 <= FRAME_H - 1);

        // Its cell left on the frame grabs it, and it comes back whole.
        int gx = std::min(std::max(r.x1, 0), FRAME_W - 1);
        int gy = std::min(std::max(r.y1, 0), FRAME_H - 1);
        // The way back is the offset really given, not the distance the pointer went: far left the
        // corner is at -4, so the drag is 14 cells right, pressed at column 0.
        drag_pixels(cell_x(gx), cell_y(gy), 5 * (s.x1 - r.x1), 5 * (s.y1 - r.y1));
        EXPECT_EQ(selection().rect.x1, s.x1);
        EXPECT_EQ(selection().rect.y1, s.y1);
        // Cells that were off the frame must return with their pixels, so hanging over the edge
        // may not cut anything from the selection.
        EXPECT_TRUE(same_picture(commit, current_frame_bitmap()));
    }
}

} // namespace
