#include "ui/busy_sign.h"

#include <stdio.h>

#include "document/picture_codecs/read_progress.h"
#include "platform/monotonic_clock.h"
#include "screen/layout.h"
#include "screen/present.h"
#include "ui/editor_screen.h"
#include "screen/render_screen.h"
#include "screen/view.h"

static BITMAP *window_bitmap(void) {
    return screen;
}

BusySignHooks busy_sign_hooks = {monotonic_now, window_bitmap};

static uint64_t began_at = 0;
static int shown = 0;
static int shown_percent = -1;

static void read_begun(void) {
    began_at = busy_sign_hooks.now();
    shown = 0;
    shown_percent = -1;
}

// "Reading 42%" over a bar of the same length, in the status strip.
static void draw_progress(BITMAP *target, int percent) {
    int background = interface_colour(COLOUR_BACKGROUND), white = interface_colour(COLOUR_TEXT);
    rectfill(target, STATUS_X1, STATUS_Y1, STATUS_X2, STATUS_Y2, background);
    char text[32];
    snprintf(text, sizeof(text), "Reading %d%%", percent);
    int x = STATUS_X1 + STATUS_MARGIN, y = STATUS_Y1 + 5;
    textout_ex(target, font, text, x, y, white, -1);
    int bar_w = STATUS_X2 - STATUS_MARGIN - x, bar_y = y + text_height(font) + 4;
    rect(target, x, bar_y, x + bar_w, bar_y + 5, white);
    if (percent > 0)
        rectfill(target, x, bar_y, x + bar_w * percent / 100, bar_y + 5, white);
}

// 1 once the sign shows: after the delay, the busy pointer over the editor's
// picture as it is now.
static int sign_shown(void) {
    if (shown)
        return 1;
    if (busy_sign_hooks.now() - began_at < BUSY_SIGN_DELAY_MS * 1000000ull)
        return 0;
    shown = 1;
    show_os_cursor(MOUSE_CURSOR_BUSY);
    // Whatever a closed dialog left on the window goes first.
    invalidate_screen();
    compose_editor_screen();
    present_back_buffer(busy_sign_hooks.target());
    return 1;
}

static void read_advanced(int permille) {
    if (!sign_shown())
        return;
    int percent = permille / 10;
    if (percent == shown_percent)
        return;
    shown_percent = percent;
    // Drawn on the editor's picture, so it reaches the window at its scale.
    draw_progress(screen_bitmaps().back_buffer, percent);
    present_back_buffer(busy_sign_hooks.target());
}

static void read_ended(void) {
    if (!shown)
        return;
    shown = 0;
    show_os_cursor(MOUSE_CURSOR_ARROW);
    // The strip is the editor's again at the next present.
    invalidate_screen();
}

static int waiting = 0;

void busy_wait_goes_on(const char *line1, const char *line2) {
    if (!waiting) {
        waiting = 1;
        read_begun();
    }
    if (shown || !sign_shown())
        return;
    int background = interface_colour(COLOUR_BACKGROUND), white = interface_colour(COLOUR_TEXT);
    BITMAP *b = screen_bitmaps().back_buffer;
    rectfill(b, STATUS_X1, STATUS_Y1, STATUS_X2, STATUS_Y2, background);
    int x = STATUS_X1 + STATUS_MARGIN, y = STATUS_Y1 + 5;
    textout_ex(b, font, line1, x, y, white, -1);
    textout_ex(b, font, line2, x, y + text_height(font) + 2, white, -1);
    present_back_buffer(busy_sign_hooks.target());
}

void busy_wait_ended(void) {
    if (!waiting)
        return;
    waiting = 0;
    read_ended();
}

void start_busy_sign(void) {
    read_progress_hooks = ReadProgressHooks{read_begun, read_advanced, read_ended};
}
