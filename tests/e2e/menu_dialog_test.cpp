// The dialog runner with a real window: the menu bar opens on a click, runs
// the chosen item, closes when the pointer leaves it unless Alt holds it, and
// Alt let go alone opens the first menu for the keyboard; a
// window closed with Esc leaves no Esc and no burst of logic ticks behind.
#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/probe_log.h"
#include "tests/e2e/x_harness.h"

namespace {

const Rgb GREY = palette_rgb(48, 48, 48);
const Rgb WHITE = palette_rgb(63, 63, 63);
const Rgb NAVY = palette_rgb(0, 0, 32);
const Rgb BLACK = palette_rgb(0, 0, 0);

class MenuDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(x.ok());
        probe = std::make_unique<Program>(x, dir.path(), ZARVO_DIALOG_PROBE);
        w = find_window(dpy(), "Dialog Probe", 15000);
        ASSERT_NE(w, 0u) << probe->stderr_text();
        ASSERT_GE(wait_probe_line(dir, 0, "ready", 10000), 0) << probe->stderr_text();
    }
    void TearDown() override {
        if (HasFailure() && w)
            Shot(dpy(), w).save_ppm("/tmp/menu_dialog_failure.ppm");
    }
    Display *dpy() const {
        return x.display();
    }
    // Index of the next line starting with prefix, failing the test after 10 s.
    int expect_line(size_t from, const std::string &prefix) {
        int at = wait_probe_line(dir, from, prefix, 10000);
        EXPECT_GE(at, 0) << "no \"" << prefix << "\" in the probe's log";
        return at;
    }
    // After ms, the index of the probe's next progress line of the kind given
    // ("tick" or "dialog wait"): the probe has seen everything sent before.
    int progress_after(int ms, const std::string &kind) {
        sleep_ms(ms);
        return expect_line(probe_lines(dir).size(), kind);
    }
    // Whether a line starting with prefix lies in [from, to).
    bool line_between(int from, int to, const std::string &prefix) {
        std::vector<std::string> lines = probe_lines(dir);
        for (int i = from; i < to && i < (int)lines.size(); i++)
            if (lines[i].compare(0, prefix.size(), prefix) == 0)
                return true;
        return false;
    }

    XServer x;
    Workdir dir;
    std::unique_ptr<Program> probe;
    Window w = 0;
};

TEST_F(MenuDialog, ClickOnTitleOpensDropDownAndItemRuns) {
    // The still picture of the bar: grey face, "File" in black.
    ASSERT_TRUE(wait_for_pixel(dpy(), w, 2, 2, GREY, 5000));
    Shot still(dpy(), w);
    EXPECT_EQ(still.at(300, 8), GREY);
    EXPECT_EQ(still.at(8, 17), BLACK) << "nothing drawn below the bar yet";

    click(dpy(), w, 12, 8, 1, 150);
    int open = expect_line(0, "menu open");
    ASSERT_GE(open, 0);
    // The drop-down below "File": a raised grey box; the title lit navy.
    ASSERT_TRUE(wait_for_pixel(dpy(), w, 8, 17, WHITE, 5000));
    Shot menu(dpy(), w);
    EXPECT_EQ(menu.at(7, 16), GREY);
    EXPECT_EQ(menu.at(3, 3), NAVY);
    EXPECT_FALSE(probe_line_after(dir, open, "menu closed"));

    click(dpy(), w, 30, 22);
    int item = expect_line(open, "item mark");
    ASSERT_GE(item, 0);
    int closed = expect_line(item, "menu closed");
    ASSERT_GE(closed, 0);
    // The item closed the bar; the window shows the still picture again.
    EXPECT_TRUE(wait_for_pixel(dpy(), w, 8, 17, BLACK, 5000));
}

TEST_F(MenuDialog, PointerLeavingClosesAndShiftStaysHeld) {
    // A click on the bar away from the titles opens it; released, the bar
    // stays open while the pointer is over it.
    click(dpy(), w, 300, 8, 1, 150);
    int open = expect_line(0, "menu open");
    ASSERT_GE(open, 0);
    int still = progress_after(400, "dialog wait");
    ASSERT_GE(still, 0) << "the bar closed";
    EXPECT_FALSE(line_between(open, still, "menu closed"));

    key_down(dpy(), XK_Shift_L);
    sleep_ms(100);
    pointer_to(dpy(), w, 200, 300);
    int closed = expect_line(open, "menu closed");
    key_up(dpy(), XK_Shift_L);
    ASSERT_GE(closed, 0);
    EXPECT_EQ(probe_line(dir, closed).substr(0, 27), "menu closed esc=0 shift=1 d");
    EXPECT_FALSE(probe_line_after(dir, open, "item"));
}

TEST_F(MenuDialog, AltHoldsTheBarOpenAndAloneOpensFile) {
    pointer_to(dpy(), w, 200, 300);
    key_down(dpy(), XK_Alt_L);
    int open = expect_line(0, "menu open");
    if (open < 0) {
        key_up(dpy(), XK_Alt_L);
        return;
    }
    int still = progress_after(500, "dialog wait");
    ASSERT_GE(still, 0) << "closed while Alt was held";
    EXPECT_FALSE(line_between(open, still, "menu closed")) << "closed while Alt was held";
    key_up(dpy(), XK_Alt_L);
    // Let go with nothing else pressed, Alt opens the File menu, which
    // stays for the keyboard until Esc.
    ASSERT_TRUE(wait_for_pixel(dpy(), w, 8, 17, WHITE, 5000)) << "Alt alone opened no menu";
    EXPECT_FALSE(probe_line_after(dir, open, "menu closed"));
    key_tap(dpy(), XK_Escape, 120);
    int closed = expect_line(open, "menu closed");
    ASSERT_GE(closed, 0);
    EXPECT_EQ(probe_line(dir, closed).substr(0, 18), "menu closed esc=0 ");
}

TEST_F(MenuDialog, WindowClosedWithEscLeavesNoEscAndNoTickBurst) {
    pointer_to(dpy(), w, 200, 300);
    key_tap(dpy(), XK_F1);
    int open = expect_line(0, "window open");
    ASSERT_GE(open, 0);
    // The themed window: navy title bar, white text field, grey button.
    ASSERT_TRUE(wait_for_pixel(dpy(), w, 300, 10, NAVY, 5000));
    Shot shot(dpy(), w);
    EXPECT_EQ(shot.at(200, 300), WHITE);
    EXPECT_EQ(shot.at(20, 418), GREY);
    EXPECT_EQ(shot.at(1, 1), WHITE) << "raised frame";

    // Open well over a second: without the resynchronisation dozens of
    // ticks would run at once afterwards.
    int still = progress_after(1500, "dialog wait");
    ASSERT_GE(still, 0) << "the window closed";
    EXPECT_FALSE(line_between(open, still, "window closed"));
    key_tap(dpy(), XK_Escape);
    int closed = expect_line(open, "window closed");
    ASSERT_GE(closed, 0);
    // Right after the dialog at most the tick under way is due.
    std::string line = probe_line(dir, closed);
    EXPECT_EQ(line.substr(0, 31), "window closed esc=0 shift=0 due");
    EXPECT_LE(std::stoi(line.substr(line.find("due=") + 4)), 1) << line;
    // The first tick after the window closed would have told its Esc; a
    // "tick" line starts a tick, so the second one after the close follows it.
    int ticked = expect_line(closed, "tick");
    ASSERT_GE(ticked, 0);
    ticked = expect_line(ticked + 1, "tick");
    ASSERT_GE(ticked, 0);
    EXPECT_FALSE(line_between(open, ticked, "esc")) << "the dialog's Esc reached the program";

    // Esc with no dialog open does reach it.
    key_tap(dpy(), XK_Escape);
    expect_line(closed, "esc");
}

} // namespace
