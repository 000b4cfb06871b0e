// The window at a whole-number scale: the scale chosen for a desktop, every
// editor pixel copied as an exact s x s block and only where the picture
// changed, the pointer read back to the editor pixel under it, and dialogs
// reaching the window at the scale while they run.
#include <allegro.h>
#include <string.h>
#include <gtest/gtest.h>

#include <functional>

#include "screen/present.h"
#include "screen/render_screen.h"
#include "screen/view.h"
#include "screen/window_scale.h"
#include "tests/support/canvas_driver.h"
#include "ui/editor_screen.h"
#include "ui/dialog_pacing.h"
#include "ui/alert_box.h"
#include "ui/dialog_runner.h"

namespace {

TEST(ScaleForDesktop, LargestWindowInNineTenthsOfTheDesktop) {
    struct Case {
        int w, h, scale;
    };
    const Case cases[] = {
        {1024, 768, 1},
        {1366, 768, 1},
        {1920, 1080, 2},
        {2560, 1440, 2},
        {2560, 1600, 3},
        {3840, 2160, 4},
        {7680, 4320, 4},
        {800, 600, 1},
        {300, 200, 1},
        {0, 0, 1},
        {-5, 900, 1},
        // 2 x 408 = 816 fits in 0.9 x 907, not in 0.9 x 906; 880 in 0.9 x 978.
        {907, 978, 2},
        {906, 978, 1},
        {907, 977, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scale_for_desktop(c.w, c.h), c.scale) << c.w << " x " << c.h;
}

TEST(WindowScale, OnlyOneToFourIsAScale) {
    for (int s = -1; s <= 6; s++) {
        EXPECT_EQ(is_window_scale(s) != 0, s >= 1 && s <= 4) << s;
        set_window_scale(s);
        EXPECT_EQ(window_scale(), s < 1 ? 1 : s > 4 ? 4 : s) << s;
    }
    set_window_scale(1);
}

// The window pixel (x, y) holds the source pixel (x / s, y / s) everywhere in
// the blocks of the rectangle, and `untouched` everywhere else.
::testing::AssertionResult blocks_are(BITMAP *src, BITMAP *dst, int s, int x1, int y1, int x2,
                                      int y2, int untouched) {
    for (int y = 0; y < dst->h; y++)
        for (int x = 0; x < dst->w; x++) {
            int sx = x / s, sy = y / s;
            bool inside = sx >= x1 && sx <= x2 && sy >= y1 && sy <= y2;
            int want = inside ? src->line[sy][sx] : untouched;
            if (dst->line[y][x] != want)
                return ::testing::AssertionFailure() << "window (" << x << ", " << y << ") is "
                                                     << (int)dst->line[y][x] << ", not " << want;
        }
    return ::testing::AssertionSuccess();
}

// After a present over an untouched window: every block of a pixel that
// differs from before shows the pixel, every other block shows its pixel or
// is untouched, and nothing outside c is touched.
::testing::AssertionResult changed_blocks_shown(BITMAP *now, BITMAP *before, BITMAP *dst, int s,
                                                const ScreenChange &c, int untouched) {
    for (int y = 0; y < dst->h; y++)
        for (int x = 0; x < dst->w; x++) {
            int sx = x / s, sy = y / s;
            bool inside = sx >= c.x1 && sx <= c.x2 && sy >= c.y1 && sy <= c.y2;
            int pixel = now->line[sy][sx], seen = dst->line[y][x];
            bool changed = pixel != before->line[sy][sx];
            if ((!inside && seen != untouched) || (changed && seen != pixel) ||
                (seen != pixel && seen != untouched))
                return ::testing::AssertionFailure() << "window (" << x << ", " << y << ") is "
                                                     << seen << ", the picture " << pixel;
        }
    return ::testing::AssertionSuccess();
}

class Enlarge : public ::testing::Test {
  protected:
    void SetUp() override {
        start_headless_allegro();
        src = create_bitmap(23, 17);
        ASSERT_TRUE(src);
        // Every pixel differs from its neighbours, so a block a pixel off shows.
        for (int y = 0; y < src->h; y++)
            for (int x = 0; x < src->w; x++)
                src->line[y][x] = (unsigned char)(1 + (x * 7 + y * 13) % 250);
    }
    void TearDown() override {
        destroy_bitmap(src);
    }
    BITMAP *src = nullptr;
};

TEST_F(Enlarge, EachPixelBecomesAnExactBlockAndNothingOutsideIsWritten) {
    struct Rect {
        int x1, y1, x2, y2;
    };
    const Rect rects[] = {
        {0, 0, 22, 16}, {0, 0, 0, 0}, {22, 16, 22, 16}, {5, 3, 11, 9}, {0, 8, 22, 8}};
    for (int s = 1; s <= MAX_WINDOW_SCALE; s++)
        for (const Rect &r : rects) {
            BITMAP *dst = create_bitmap(src->w * s, src->h * s);
            clear_to_color(dst, 0);
            enlarge_rect(src, dst, r.x1, r.y1, r.x2, r.y2, s);
            EXPECT_TRUE(blocks_are(src, dst, s, r.x1, r.y1, r.x2, r.y2, 0))
                << "scale " << s << ", rectangle " << r.x1 << "," << r.y1 << " - " << r.x2 << ","
                << r.y2;
            destroy_bitmap(dst);
        }
}

class ScaledWindow : public CanvasFixture {
  protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        set_window_scale(3);
        window = create_bitmap(WINDOW_W * 3, WINDOW_H * 3);
        before = create_bitmap(WINDOW_W, WINDOW_H);
        ASSERT_TRUE(window && before);
        clear_to_color(window, UNTOUCHED);
        invalidate_screen();
    }
    void TearDown() override {
        set_window_scale(1);
        destroy_bitmap(window);
        destroy_bitmap(before);
        CanvasFixture::TearDown();
    }
    enum { UNTOUCHED = 77 };
    BITMAP *window = nullptr;
    BITMAP *before = nullptr; // the editor's picture before a change
};

TEST_F(ScaledWindow, FirstFrameWholeThenOnlyTheChangedBlocks) {
    set_left_colour(150);
    compose_editor_screen();
    ASSERT_EQ(present_back_buffer(window), 1);
    EXPECT_TRUE(
        blocks_are(screen_bitmaps().back_buffer, window, 3, 0, 0, WINDOW_W - 1, WINDOW_H - 1, 0));

    // One cell drawn: its canvas block, the thumbnail pixel and the loupe
    // change; the window is written only inside the rectangle around them,
    // and not in the unchanged rows between the cell and the loupe.
    clear_to_color(window, UNTOUCHED);
    // The pointer in window pixels, on the cell's block.
    mouse_tick(3 * cell_x(10), 3 * cell_y(20), LEFT);
    release_tick();
    ASSERT_EQ(getpixel(current_frame_bitmap(), 10, 20), 150);
    blit(screen_bitmaps().back_buffer, before, 0, 0, 0, 0, WINDOW_W, WINDOW_H);
    compose_editor_screen();
    ScreenChange c = find_change(screen_bitmaps().back_buffer, before);
    ASSERT_LE(c.x1, c.x2) << "the drawn cell changed nothing";
    ASSERT_EQ(present_back_buffer(window), 1);
    EXPECT_TRUE(
        changed_blocks_shown(screen_bitmaps().back_buffer, before, window, 3, c, UNTOUCHED));
    int gap_rows = 0;
    for (int y = c.y1; y <= c.y2; y++) {
        if (memcmp(screen_bitmaps().back_buffer->line[y], before->line[y], WINDOW_W) != 0)
            continue;
        bool untouched = true;
        for (int x = 3 * c.x1; x < 3 * (c.x2 + 1) && untouched; x++)
            untouched = window->line[3 * y][x] == UNTOUCHED;
        gap_rows += untouched;
    }
    EXPECT_GT(gap_rows, 100) << "rows between the cell and the loupe were copied";

    // Nothing changed: nothing is copied.
    clear_to_color(window, UNTOUCHED);
    compose_editor_screen();
    EXPECT_EQ(present_back_buffer(window), 0);
    EXPECT_EQ(getpixel(window, 0, 0), UNTOUCHED);
}

TEST_F(ScaledWindow, PointerLandsOnTheEditorPixelOfItsBlock) {
    for (int s = 1; s <= MAX_WINDOW_SCALE; s++) {
        set_window_scale(s);
        for (int x : {0, (int)CANVAS_X, CANVAS_X + 4, CANVAS_X + 5, WINDOW_W - 1})
            for (int k = 0; k < s; k++) {
                mouse_x = x * s + k;
                mouse_y = x * s + k;
                ASSERT_EQ(pointer_x(), x) << "scale " << s << ", window x " << mouse_x;
                ASSERT_EQ(pointer_y(), x) << "scale " << s << ", window y " << mouse_y;
                ASSERT_EQ(gui_pointer_x(), x) << "dialogs, scale " << s;
                ASSERT_EQ(gui_pointer_y(), x) << "dialogs, scale " << s;
            }
    }
    // A click on the last window pixel of a cell's block draws that cell and
    // no other.
    set_window_scale(3);
    set_left_colour(150);
    int last_x = 3 * (cell_x(10) + 2) + 2, last_y = 3 * (cell_y(20) + 2) + 2;
    mouse_tick(last_x, last_y, LEFT);
    release_tick();
    EXPECT_EQ(getpixel(current_frame_bitmap(), 10, 20), 150);
    EXPECT_EQ(count_color(current_frame_bitmap(), 150), 1);
    // The next window pixel is the next cell's.
    mouse_tick(last_x + 1, last_y + 1, LEFT);
    release_tick();
    EXPECT_EQ(getpixel(current_frame_bitmap(), 11, 21), 150);
    EXPECT_EQ(count_color(current_frame_bitmap(), 150), 2);
}

// What the window shows at each moment a dialog waits for input.
std::function<void()> at_wait;
void wait_hook(int) {
    if (at_wait)
        at_wait();
}

TEST_F(ScaledWindow, AnAlertReachesTheWindowEnlargedWhileItWaits) {
    start_headless_gui();
    install_gui_hooks();
    gui_set_screen(screen_bitmaps().back_buffer);
    compose_editor_screen();
    present_back_buffer(window);
    DialogPacing saved = dialog_pacing;
    BITMAP *target = window;
    dialog_pacing = DialogPacing{wait_hook, NULL, [] { present_to_window(); }};
    // The program's window is Allegro's screen.
    BITMAP *screen_before = screen;
    screen = target;
    BITMAP *editor_picture = create_bitmap(WINDOW_W, WINDOW_H);
    blit(screen_bitmaps().back_buffer, editor_picture, 0, 0, 0, 0, WINDOW_W, WINDOW_H);
    int waits = 0;
    bool drawn = false, shown_enlarged = false;
    at_wait = [&] {
        if (waits++ == 0) {
            ScreenChange c = find_change(screen_bitmaps().back_buffer, editor_picture);
            drawn = c.x1 <= c.x2;
            shown_enlarged = (bool)blocks_are(screen_bitmaps().back_buffer, target, 3, 0, 0,
                                              WINDOW_W - 1, WINDOW_H - 1, 0);
            simulate_keypress((KEY_ESC << 8) | 27);
        }
    };
    int answer = editor_alert(NULL, "Want to quit?", NULL, "&Yes", "&No", 'y', 'n');
    at_wait = nullptr;
    screen = screen_before;
    dialog_pacing = saved;
    gui_set_screen(NULL);

    EXPECT_EQ(answer, 2) << "Esc answers the last button";
    ASSERT_GE(waits, 1);
    EXPECT_TRUE(drawn) << "the alert did not draw on the editor's picture";
    EXPECT_TRUE(shown_enlarged) << "the window did not show the alert as 3 x 3 blocks";
    // The alert drew on the editor's picture, and gave back what it covered.
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++)
            ASSERT_EQ(getpixel(screen_bitmaps().back_buffer, x, y), getpixel(editor_picture, x, y))
                << x << ", " << y;
    destroy_bitmap(editor_picture);
}

} // namespace
