// Whole-frame shifts, turns, mirror and flip of the current frame.
#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

#include "document/document.h"
#include "document/history.h"
#include "ui/history_commands.h"
#include "editing/selection.h"
#include "editing/transforms.h"
#include "tests/support/canvas_driver.h"

namespace {

// Different from pixel to pixel nearby, with a few see-through pixels.
int source_pixel(int x, int y) {
    // Colours run from 1 to 251, with 0 where the first sum is a multiple of 97: (0, 0) gives 0,
    // (1, 0) gives 4 and (0, 1) gives 18. A frame moved by one pixel therefore cannot pass for the
    // original.
    return (x * 5 + y * 11) % 97 == 0 ? 0 : 1 + (x * 3 + y * 17) % 251;
}

class Transforms : public CanvasFixture {
  protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        // Face 1 rather than 0, so that a test can watch face 0 for changes that should not reach
        // it. It comes before the bitmap is fetched, which depends on the current face.
        set_current_face(1);
        BITMAP *f = current_frame_bitmap();
        for (int y = 0; y < f->h; y++)
            for (int x = 0; x < f->w; x++)
                putpixel(f, x, y, source_pixel(x, y));
        // A separate copy, because the transforms rewrite the frame itself. The fixture owns it
        // and frees it in TearDown.
        source = create_bitmap(f->w, f->h);
        blit(f, source, 0, 0, 0, 0, f->w, f->h);
    }
    void TearDown() override {
        destroy_bitmap(source);
        CanvasFixture::TearDown();
    }
    BITMAP *source = nullptr;
};

typedef int (*Command)(void);

// Every frame pixel (x, y) holds the source pixel that from() names.
::testing::AssertionResult maps_from(BITMAP *frame, BITMAP *source,
                                     void (*from)(int x, int y, int *sx, int *sy)) {
    // Walks the result and asks where each pixel came from, so a pixel left unwritten or written
    // wrongly is caught as well as a misplaced one. It stops at the first mismatch.
    for (int y = 0; y < frame->h; y++)
        for (int x = 0; x < frame->w; x++) {
            int sx, sy;
            from(x, y, &sx, &sy);
            // Allegro's getpixel gives -1 outside the bitmap, so a mapping that leaves the source
            // fails instead of matching by chance.
            int expected = getpixel(source, sx, sy);
            if (getpixel(frame, x, y) != expected)
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is " << getpixel(frame, x, y) << ", not "
                       << expected << " from (" << sx << ", " << sy << ")";
        }
    return ::testing::AssertionSuccess();
}

TEST_F(Transforms, ShiftsMirrorAndFlipMoveEveryPixel) {
    // Shifts wrap around the 64 x 58 frame. Adding 63 or 57 stands for stepping back by one
    // without a negative remainder: after a shift right, column 0 takes (0 + 63) % 64 = 63.
    struct Case {
        const char *name;
        Command run;
        void (*from)(int x, int y, int *sx, int *sy);
    } cases[] = {
        {"left", shift_frame_left,
         [](int x, int y, int *sx, int *sy) { *sx = (x + 1) % 64, *sy = y; }},
        {"right", shift_frame_right,
         [](int x, int y, int *sx, int *sy) { *sx = (x + 63) % 64, *sy = y; }},
        {"up", shift_frame_up, [](int x, int y, int *sx, int *sy) { *sx = x, *sy = (y + 1) % 58; }},
        {"down", shift_frame_down,
         [](int x, int y, int *sx, int *sy) { *sx = x, *sy = (y + 57) % 58; }},
        {"mirror", mirror_frame, [](int x, int y, int *sx, int *sy) { *sx = 63 - x, *sy = y; }},
        {"flip", flip_frame, [](int x, int y, int *sx, int *sy) { *sx = x, *sy = 57 - y; }},
    };
    for (const Case &c : cases) {
        // Starts each case from the same picture, so one transform's result does not feed the
        // next.
        blit(source, current_frame_bitmap(), 0, 0, 0, 0, 64, 58);
        EXPECT_EQ(c.run(), 1);
        EXPECT_TRUE(maps_from(current_frame_bitmap(), source, c.from)) << c.name;
    }
}

TEST_F(Transforms, RepeatedAndOppositeStepsGiveTheFrameBack) {
    struct Case {
        const char *name;
        std::vector<Command> steps;
    } cases[] = {
        {"64 left", std::vector<Command>(64, shift_frame_left)},
        {"64 right", std::vector<Command>(64, shift_frame_right)},
        {"58 up", std::vector<Command>(58, shift_frame_up)},
        {"58 down", std::vector<Command>(58, shift_frame_down)},
        {"left right", {shift_frame_left, shift_frame_right}},
        {"right left", {shift_frame_right, shift_frame_left}},
        {"up down", {shift_frame_up, shift_frame_down}},
        {"down up", {shift_frame_down, shift_frame_up}},
        {"mirror twice", {mirror_frame, mirror_frame}},
        {"flip twice", {flip_frame, flip_frame}},
    };
    // The frame is not reset between cases: each should end on the source picture, which is where
    // the next begins. A case that fails can therefore make later ones fail too.
    for (const Case &c : cases) {
        for (Command step : c.steps)
            step();
        EXPECT_TRUE(maps_from(current_frame_bitmap(), source, [](int x, int y, int *sx, int *sy) {
            *sx = x, *sy = y;
        })) << c.name;
    }
}

// A quarter turn about the point (32, 29) between pixels: the 58 middle
// columns of the frame take the source's 58 rows, and the source's outer
// three columns on each side fall beyond the top and bottom edges.
TEST_F(Transforms, QuarterTurnsAboutTheCentre) {
    // Clockwise, the result's (3, 0) takes the source's (3, 57) and (60, 0) takes (3, 0): the left
    // column becomes the top row. Counter-clockwise, (3, 0) takes (60, 0).
    struct Case {
        const char *name;
        Command run;
        void (*from)(int x, int y, int *sx, int *sy);
    } cases[] = {
        {"clockwise", turn_frame_clockwise,
         [](int x, int y, int *sx, int *sy) { *sx = y + 3, *sy = 60 - x; }},
        {"counter-clockwise", turn_frame_counter_clockwise,
         [](int x, int y, int *sx, int *sy) { *sx = 60 - y, *sy = x - 3; }},
    };
    // The source's outer three columns in colours used nowhere else.
    BITMAP *f = current_frame_bitmap();
    // The inner columns use 1 to 250, leaving 252 and 253 to mark the edges that must vanish. No
    // source pixel is 0, so a 0 after the turn can only be a cleared one.
    for (int y = 0; y < 58; y++)
        for (int x = 0; x < 64; x++)
            putpixel(f, x, y, x < 3 ? 252 : x > 60 ? 253 : 1 + (x * 3 + y * 17) % 250);
    // Replaces the fixture's picture with this one, which the loop then restores before each turn.
    blit(f, source, 0, 0, 0, 0, 64, 58);
    for (const Case &c : cases) {
        blit(source, current_frame_bitmap(), 0, 0, 0, 0, 64, 58);
        EXPECT_EQ(c.run(), 1);
        BITMAP *t = current_frame_bitmap();
        EXPECT_EQ(count_color(t, 252), 0) << c.name;
        EXPECT_EQ(count_color(t, 253), 0) << c.name;
        for (int y = 0; y < 58; y++)
            for (int x = 0; x < 64; x++) {
                // The 58 source rows fill columns 3 to 60; the three columns left on each side
                // have no source and must be see-through.
                if (x < 3 || x > 60) {
                    ASSERT_EQ(getpixel(t, x, y), 0) << c.name << " " << x << "," << y;
                } else {
                    int sx, sy;
                    c.from(x, y, &sx, &sy);
                    ASSERT_EQ(getpixel(t, x, y), getpixel(source, sx, sy))
                        << c.name << " " << x << "," << y;
                }
            }
    }
}

// A transform that changes the face is one undo step; one that leaves a
// uniform face as it was makes none, so Undo still reaches the edit before
// it. A quarter turn clears the columns that fall off, a change even there.
TEST_F(Transforms, EachIsOneUndoStepWhenTheFaceChanges) {
    struct Case {
        Command run;
        bool keeps_uniform;
    } cases[] = {
        {shift_frame_left, true},      {shift_frame_right, true},
        {shift_frame_up, true},        {shift_frame_down, true},
        {turn_frame_clockwise, false}, {turn_frame_counter_clockwise, false},
        {mirror_frame, true},          {flip_frame, true},
    };
    for (const Case &c : cases)
        for (bool uniform : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "case " << (&c - cases) << (uniform ? " uniform" : ""));
            // Gives each case an empty history. The bitmap is fetched afterwards because the
            // avatar is a new one, and the direct drawing below adds no undo step.
            open_blank_avatar();
            BITMAP *f = current_frame_bitmap();
            if (uniform)
                clear_to_color(f, 44);
            else
                blit(source, f, 0, 0, 0, 0, f->w, f->h);
            c.run();
            // Shifting, mirroring or flipping a single colour changes nothing, hence 0; every
            // other pairing expects 1.
            int step = uniform && c.keeps_uniform ? 0 : 1;
            EXPECT_EQ(undo_steps(), step);
            EXPECT_EQ(document_modified(), step);
            // Also run when no step was made, where it must leave both the history and the face
            // alone.
            undo();
            EXPECT_EQ(undo_steps(), 0);
            if (uniform)
                EXPECT_EQ(count_color(current_frame_bitmap(), 44), 64 * 58);
            else
                EXPECT_TRUE(maps_from(current_frame_bitmap(), source,
                                      [](int x, int y, int *sx, int *sy) { *sx = x, *sy = y; }));
        }
}

TEST_F(Transforms, OnlyTheCurrentFrameChanges) {
    // Face 1 is current here. Had the mirror reached face 0, this pixel would have gone to (63,
    // 0), so both places are checked.
    putpixel(the_document().avatar->frames[0], 0, 0, 9);
    mirror_frame();
    EXPECT_EQ(getpixel(the_document().avatar->frames[0], 0, 0), 9);
    EXPECT_EQ(getpixel(the_document().avatar->frames[0], 63, 0), 0);
}

TEST_F(Transforms, MovedSelectionEndsAndTurnsWithTheFrame) {
    set_current_tool(TOOL_SELECT);
    drag_cells(10, 10, 14, 13);
    // Grabs the selection inside its rectangle and drags it in two moves, 6 cells right and 1
    // down.
    mouse_tick(cell_x(11), cell_y(11), LEFT);
    mouse_tick(cell_x(14), cell_y(11), LEFT);
    mouse_tick(cell_x(17), cell_y(12), LEFT);
    release_tick();
    ASSERT_EQ(selection().state, SEL_MOVED);
    BITMAP *f = current_frame_bitmap();
    // The drag has altered the face, so the expected picture is taken again with the moved pixels
    // in place.
    blit(f, source, 0, 0, 0, 0, 64, 58);
    // The drag may have left steps of its own, so the mirror's is counted from here.
    int steps = undo_steps();
    mirror_frame();
    EXPECT_EQ(selection().state, SEL_NONE);
    // The selection's layer must be empty too, or its old pixels could be put down again over the
    // mirrored face.
    EXPECT_EQ(count_color(selection().layer.get(), 0), 64 * 58);
    EXPECT_EQ(undo_steps(), steps + 1);
    EXPECT_TRUE(
        maps_from(f, source, [](int x, int y, int *sx, int *sy) { *sx = 63 - x, *sy = y; }));
    // The select tool's next press starts a new band and brings nothing back.
    blit(f, source, 0, 0, 0, 0, 64, 58);
    drag_cells(40, 40, 45, 45);
    EXPECT_EQ(selection().state, SEL_MADE);
    // Checks that the new band left the mirrored face untouched.
    EXPECT_TRUE(maps_from(f, source, [](int x, int y, int *sx, int *sy) { *sx = x, *sy = y; }));
}

// Uses the editor without opening an avatar, the state in which there is no current frame to
// transform.
class TransformsWithoutDocument : public EditorFixture {};

TEST_F(TransformsWithoutDocument, ReturnOneAndDoNothing) {
    Command all[] = {shift_frame_left,     shift_frame_right,
                     shift_frame_up,       shift_frame_down,
                     turn_frame_clockwise, turn_frame_counter_clockwise,
                     mirror_frame,         flip_frame};
    // The result is 1 here as well, so it does not tell whether a frame was changed.
    for (Command run : all)
        EXPECT_EQ(run(), 1);
    EXPECT_EQ(undo_steps(), 0);
    EXPECT_EQ(document_modified(), 0);
    EXPECT_EQ(the_document().avatar, nullptr);
}

} // namespace
