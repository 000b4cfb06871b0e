// The window sizes the user may choose: those whose window fits the whole
// desktop. View > Window Size offers only those, Larger Window stops at the
// largest of them and says so in the status line, and the status line's
// notices about the size fit its strip and go after their seconds.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop_size.h"
#include "platform/monotonic_clock.h"
#include "screen/layout.h"
#include "screen/status_line.h"
#include "screen/window_scale.h"
#include "tests/support/headless.h"
#include "ui/command_table.h"
#include "ui/commands.h"
#include "ui/editor_screen.h"
#include "ui/view_commands.h"

namespace {

TEST(WindowSizeRules, SizesWhoseWindowFitsTheWholeDesktop) {
    struct Case {
        int w, h;
        int fitting; // every scale up to it fits, none above; 0: none
    };
    const Case cases[] = {
        {1920, 1080, 2},                                                    // 3x is 1224 x 1320
        {1920, 1200, 2}, {2560, 1440, 3}, {3840, 2160, 4}, {1632, 1760, 4}, // 4x exactly
        {1631, 1760, 3}, {1632, 1759, 3}, {1224, 1320, 3}, {1024, 768, 1},  {408, 440, 1},
        {407, 440, 0},   {408, 439, 0},   {0, 0, 4}, // unknown: every size is offered
        {-1, 1080, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_EQ(largest_scale_on_desktop(c.w, c.h), c.fitting ? c.fitting : 1);
        for (int s = MIN_WINDOW_SCALE; s <= MAX_WINDOW_SCALE; s++)
            EXPECT_EQ(scale_fits_desktop(s, c.w, c.h) != 0, s <= c.fitting) << s;
    }
    // The first start keeps a tenth of the desktop free; a size chosen may use it all.
    EXPECT_EQ(scale_for_desktop(1632, 1760), 3);
}

uint64_t fake_now = 0;
uint64_t fake_clock(void) {
    return fake_now;
}
int desktop_w = 0, desktop_h = 0;
int fake_desktop(int *w, int *h) {
    *w = desktop_w;
    *h = desktop_h;
    return desktop_w > 0;
}

std::string status_now() {
    char text[STATUS_NOTICE_SIZE];
    status_line_text(shown_editing(), text, sizeof(text));
    return text;
}

class WindowSizeCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        start_headless_allegro();
        use_command_table(&editor_commands);
        window_desktop_size = fake_desktop;
        status_notice_clock = fake_clock;
        fake_now = 1000 * MONOTONIC_TICKS_PER_SECOND;
        set_window_scale(2);
    }
    void TearDown() override {
        // The notice goes; the clock and the desktop are the program's again.
        fake_now += 60 * MONOTONIC_TICKS_PER_SECOND;
        status_notice_expired();
        window_desktop_size = desktop_size;
        status_notice_clock = monotonic_now;
        set_window_scale(1);
    }
    static bool offered(int s) {
        const Command *c = find_command(("window size " + std::to_string(s)).c_str());
        EXPECT_NE(c, nullptr) << s;
        return c && command_enabled(*c);
    }
    static void larger_window() {
        const Command *c = find_command("larger window");
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(command_enabled(*c));
        run_command(*c, c->arg);
    }
};

TEST_F(WindowSizeCommands, WindowSizeOffersOnlyTheSizesThatFit) {
    struct Case {
        int w, h;
        std::vector<bool> offered; // 1x to 4x
    };
    const Case cases[] = {
        {1920, 1080, {true, true, false, false}}, {2560, 1440, {true, true, true, false}},
        {3840, 2160, {true, true, true, true}},   {1024, 768, {true, false, false, false}},
        {0, 0, {true, true, true, true}},
    };
    for (const Case &c : cases) {
        desktop_w = c.w;
        desktop_h = c.h;
        for (int s = 1; s <= 4; s++)
            EXPECT_EQ(offered(s), c.offered[(size_t)(s - 1)])
                << s << "x on " << c.w << " x " << c.h;
    }
}

TEST_F(WindowSizeCommands, LargerWindowAtTheLargestSizeThatFitsSaysSo) {
    desktop_w = 1920;
    desktop_h = 1080;
    larger_window();
    EXPECT_EQ(window_scale(), 2) << "a window past the bottom of the screen";
    EXPECT_EQ(status_now(), "Largest size\nthat fits the\nscreen: 2\xC3\x97");

    // Opened larger than the screen (asked for on the command line): the
    // same, naming the largest that fits.
    set_window_scale(3);
    larger_window();
    EXPECT_EQ(window_scale(), 3);
    EXPECT_EQ(status_now(), "Largest size\nthat fits the\nscreen: 2\xC3\x97");

    desktop_w = 3840;
    desktop_h = 2160;
    set_window_scale(4);
    larger_window();
    EXPECT_EQ(window_scale(), 4);
    EXPECT_EQ(status_now(), "4\xC3\x97 is the\nlargest size.");
}

TEST_F(WindowSizeCommands, NoticesFitTheStripAndGoAfterTheirSeconds) {
    const int room = STATUS_X2 - STATUS_X1 + 1 - 2 * STATUS_MARGIN;
    std::vector<std::string> texts;
    for (int largest = 1; largest <= 4; largest++) {
        tell_largest_window(largest);
        texts.push_back(status_now());
        for (int opened = 1; opened < largest; opened++) {
            tell_window_reduced(largest, opened);
            texts.push_back(status_now());
        }
    }
    EXPECT_EQ(texts.back(), "4\xC3\x97 no longer\nfits the\nscreen: 3\xC3\x97");
    for (const std::string &text : texts) {
        int lines = 1;
        size_t start = 0;
        for (size_t end = text.find('\n'); start <= text.size(); end = text.find('\n', start)) {
            std::string line = text.substr(start, end == std::string::npos ? end : end - start);
            EXPECT_LE(text_length(font, line.c_str()), room) << line;
            if (end == std::string::npos)
                break;
            start = end + 1;
            lines++;
        }
        EXPECT_LE(lines * (text_height(font) + 2), STATUS_Y2 - STATUS_Y1 + 1) << text;
    }

    // Shown for its seconds, then gone, with one change of the strip.
    tell_window_reduced(3, 2);
    fake_now += (uint64_t)STATUS_NOTICE_SECONDS * MONOTONIC_TICKS_PER_SECOND - 1;
    EXPECT_EQ(status_now(), "3\xC3\x97 no longer\nfits the\nscreen: 2\xC3\x97");
    EXPECT_FALSE(status_notice_expired());
    fake_now += 1;
    EXPECT_TRUE(status_notice_expired());
    EXPECT_FALSE(status_notice_expired()) << "the change is told once";
    EXPECT_EQ(status_now(), "") << "no avatar open: nothing else to say";
}

} // namespace
