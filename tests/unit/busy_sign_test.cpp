// While a picture is read, the window shows that the editor is at work once
// the read has taken a quarter second, and not before: the status strip says
// "Reading" with how far it has come, over the editor's own picture, and the
// next frame gives the strip back.
#include <allegro.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "document/document.h"
#include "screen/view.h"
#include "document/picture_codecs/picture_read.h"
#include "document/picture_codecs/read_progress.h"
#include "screen/layout.h"
#include "screen/present.h"
#include "screen/render_screen.h"
#include "screen/status_line.h"
#include "tests/support/headless.h"
#include "ui/editor_screen.h"
#include "ui/busy_sign.h"

namespace {

// Each look at the clock finds it a step later.
uint64_t clock_ns, step_ns;
uint64_t stepping_clock(void) {
    return clock_ns += step_ns;
}

BITMAP *window;
BITMAP *the_window(void) {
    return window;
}

class BusySign : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        saved = busy_sign_hooks;
        window = create_bitmap(WINDOW_W, WINDOW_H);
        clear_to_color(window, UNTOUCHED);
        busy_sign_hooks = BusySignHooks{stepping_clock, the_window};
        clock_ns = 0;
        start_busy_sign();
        ASSERT_EQ(system("convert -seed 1 -size 200x150 plasma:fractal PNG24:pic.png 2>/dev/null"),
                  0);
    }
    void TearDown() override {
        read_progress_hooks = ReadProgressHooks{};
        busy_sign_hooks = saved;
        destroy_bitmap(window);
        EditorFixture::TearDown();
    }
    void read_picture() {
        char reason[160] = "";
        BITMAP *picture = read_picture_file("pic.png", game_palette(), reason, sizeof(reason));
        ASSERT_NE(picture, nullptr) << reason;
        destroy_bitmap(picture);
    }
    // Whether the text, in white, lies anywhere in the status strip.
    static bool strip_shows(const char *text) {
        int w = text_length(font, text), h = text_height(font);
        BITMAP *ink = create_bitmap(w, h);
        clear_to_color(ink, 0);
        textout_ex(ink, font, text, 0, 0, 1, -1);
        int white = makecol(255, 255, 255);
        bool found = false;
        for (int y = STATUS_Y1; y + h <= STATUS_Y2 + 1 && !found; y++)
            for (int x = STATUS_X1; x + w <= STATUS_X2 + 1 && !found; x++) {
                bool same = true;
                for (int ty = 0; ty < h && same; ty++)
                    for (int tx = 0; tx < w && same; tx++)
                        same = (getpixel(ink, tx, ty) == 1) ==
                               (getpixel(window, x + tx, y + ty) == white);
                found = same;
            }
        destroy_bitmap(ink);
        return found;
    }
    enum { UNTOUCHED = 5 };
    BusySignHooks saved;
};

TEST_F(BusySign, AQuickReadShowsNothing) {
    step_ns = 1000; // a microsecond a look
    read_picture();
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++)
            ASSERT_EQ(getpixel(window, x, y), UNTOUCHED) << x << "," << y;
}

TEST_F(BusySign, ASlowReadShowsHowFarItCameOverTheEditorsPicture) {
    open_blank_avatar();
    step_ns = 5000000; // five milliseconds a look: a quarter second in 50
    read_picture();
    EXPECT_GE(clock_ns, (uint64_t)BUSY_SIGN_DELAY_MS * 1000000);
    EXPECT_TRUE(strip_shows("Reading 100%"));
    // Below the strip the window shows the editor, not what was there.
    compose_editor_screen();
    for (int y = STATUS_Y2 + 1; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++)
            ASSERT_EQ(getpixel(window, x, y), getpixel(screen_bitmaps().back_buffer, x, y))
                << x << "," << y;
    EXPECT_TRUE(screen_invalidated()) << "the next frame would leave the sign standing";
}

} // namespace
