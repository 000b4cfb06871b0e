// Frames reach the window only where the picture changed, and are composed
// only when something could have changed it.
#include <allegro.h>
#include <gtest/gtest.h>

#include "app/frame_watch.h"
#include "screen/present.h"
#include "screen/render_screen.h"
#include "screen/view.h"
#include "tests/support/canvas_driver.h"
#include "ui/editor_screen.h"
#include "tests/support/picture_compare.h"
#include "state/shown_changes.h"

namespace {

class FindChange : public EditorFixture {};

TEST_F(FindChange, BoundsEveryDifferingPixel) {
    BITMAP *a = create_bitmap(40, 30), *b = create_bitmap(40, 30);
    ASSERT_TRUE(a && b);
    struct Case {
        std::vector<std::pair<int, int>> pixels;
        ScreenChange want;
    };
    const Case cases[] = {
        {{}, {0, 0, -1, -1}},
        {{{0, 0}}, {0, 0, 0, 0}},
        {{{39, 29}}, {39, 29, 39, 29}},
        {{{5, 20}, {30, 3}}, {5, 3, 30, 20}},
        {{{12, 7}, {12, 8}, {11, 9}}, {11, 7, 12, 9}},
    };
    for (const Case &c : cases) {
        clear_to_color(a, 3);
        clear_to_color(b, 3);
        for (auto p : c.pixels)
            putpixel(a, p.first, p.second, 9);
        ScreenChange got = find_change(a, b);
        EXPECT_EQ(got.x1, c.want.x1) << c.pixels.size() << " pixels";
        EXPECT_EQ(got.y1, c.want.y1) << c.pixels.size() << " pixels";
        EXPECT_EQ(got.x2, c.want.x2) << c.pixels.size() << " pixels";
        EXPECT_EQ(got.y2, c.want.y2) << c.pixels.size() << " pixels";
    }
    destroy_bitmap(a);
    destroy_bitmap(b);
}

class Present : public CanvasFixture {
  protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        window = create_bitmap(screen_bitmaps().back_buffer->w, screen_bitmaps().back_buffer->h);
        ASSERT_TRUE(window);
        clear_to_color(window, 77);
        // Whatever an earlier test showed, this window shows none of it.
        invalidate_screen();
        frame_watch_reset();
    }
    void TearDown() override {
        destroy_bitmap(window);
        CanvasFixture::TearDown();
    }
    BITMAP *window = nullptr;
};

TEST_F(Present, OnlyChangesReachTheWindowAndTheyAllDo) {
    compose_editor_screen();
    EXPECT_EQ(present_back_buffer(window), 1);
    EXPECT_TRUE(same_picture(screen_bitmaps().back_buffer, window))
        << "the first frame is copied whole";

    // A pixel of the window that the picture does not change is not copied
    // again: a mark put there survives the next present.
    putpixel(window, 0, 0, 200);
    compose_editor_screen();
    EXPECT_EQ(present_back_buffer(window), 0) << "nothing changed";
    EXPECT_EQ(getpixel(window, 0, 0), 200);

    // A stroke on the canvas changes the canvas, the frame strip and the loupe.
    set_left_colour(40);
    mouse_tick(cell_x(10), cell_y(10), LEFT);
    release_tick();
    compose_editor_screen();
    EXPECT_EQ(present_back_buffer(window), 1);
    putpixel(window, 0, 0, getpixel(screen_bitmaps().back_buffer, 0, 0));
    EXPECT_TRUE(same_picture(screen_bitmaps().back_buffer, window));
}

TEST_F(Present, WindowDrawnOnByADialogIsCopiedWhole) {
    compose_editor_screen();
    present_back_buffer(window);
    rectfill(window, 100, 100, 300, 200, 15); // an alert's box
    invalidate_screen();
    EXPECT_TRUE(screen_invalidated());
    compose_editor_screen();
    EXPECT_EQ(present_back_buffer(window), 1);
    EXPECT_TRUE(same_picture(screen_bitmaps().back_buffer, window));
    EXPECT_FALSE(screen_invalidated());
}

class FrameWatch : public Present {
  protected:
    // Composes and presents as the main loop does, n times in a row.
    void frames(int n) {
        for (int i = 0; i < n; i++) {
            compose_editor_screen();
            present_back_buffer(window);
            frame_composed();
        }
    }
    // Ticks the main loop would skip in a row, up to limit.
    int skipped(int limit) {
        int n = 0;
        while (n < limit && !frame_may_differ())
            n++;
        return n;
    }
};

TEST_F(FrameWatch, StillPictureIsComposedOnceAndNeverAgain) {
    EXPECT_TRUE(frame_may_differ()) << "the first frame";
    frames(1);
    EXPECT_EQ(skipped(1000), 1000);
}

TEST_F(FrameWatch, ANotedChangeOrADialogComposesAtOnceInputAloneDoesNot) {
    struct Case {
        const char *what;
        void (*change)(void);
    };
    const Case cases[] = {
        {"change noted", note_shown_change},
        {"dialog drew", invalidate_screen},
    };
    for (const Case &c : cases) {
        frames(1);
        ASSERT_FALSE(frame_may_differ()) << c.what;
        c.change();
        EXPECT_TRUE(frame_may_differ()) << c.what;
        frames(1);
        EXPECT_FALSE(frame_may_differ()) << c.what << ": composed again after it was shown";
    }
    // Input is read by the logic tick, which notes what it changes; until a
    // tick has run nothing on the window can differ.
    mouse_x = mouse_x + 40;
    key[KEY_G] = 1;
    EXPECT_FALSE(frame_may_differ());
    key[KEY_G] = 0;
}

} // namespace
