// The editor shown at 2x and 3x in a real X server: the window's size, every
// pixel an exact block, a click on a canvas cell drawing that cell from
// either edge of its block, the menus, an alert and Save As through the file
// selector worked by the pointer and the keys; View > Window Size and
// Ctrl+= / Ctrl+- changing the size at once with the document, the selection
// and the history kept; and the first start's size from the desktop's.
#include <sys/stat.h>

#include "tests/e2e/editor_driver.h"

namespace {

// The selector's OK button: a 320 x 240 selector centred on the editor's
// 408 x 440 picture, its button where Allegro's selector lays it out.
const int SELECTOR_OK_X = 44 + 71 + 40, SELECTOR_OK_Y = 100 + 208 + 8;
// View > Window Size's submenu, left of the View drop-down, which leaves no
// room on its right: the white inner edge of its left side, and its items
// "1×" to "4×".
const int VIEW_DROP_DOWN_X = 130, SIZE_MENU_EDGE_X = 100, SIZE_MENU_EDGE_Y = 60;
const int SIZE_ITEM_X = 113;
int size_item_y(int scale) {
    return 49 + 12 * (scale - 1);
}

class Scaled : public EditorTest, public ::testing::WithParamInterface<int> {
  protected:
    // Room for a 3x window (1224 x 1320) on the screen, where X reads it back.
    Scaled() : EditorTest(1920, 1440) {
        scale = GetParam();
        editor_args = {"--scale", std::to_string(scale)};
    }
    ::testing::AssertionResult window_is(int s) {
        int width = 0, height = 0;
        auto sized = [&] {
            window_size(dpy(), w, &width, &height);
            return width == 408 * s && height == 440 * s;
        };
        if (wait_until(sized, 5000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "window " << width << " x " << height << ", not " << 408 * s << " x " << 440 * s;
    }
    // A press and release with the pointer on window pixel (x, y), held
    // until taken.
    ::testing::AssertionResult click_window_pixel(int x, int y, const Check &taken) {
        pointer_to(dpy(), w, x, y);
        button_down(dpy(), 1);
        sleep_ms(40);
        ::testing::AssertionResult result = wait_for(taken);
        button_up(dpy(), 1);
        sleep_ms(30);
        return result;
    }
    void new_avatar_by_menu() {
        choose(FILE_MENU, FILE_NEW);
        ASSERT_TRUE(title_becomes(title_for("", false)));
        rest_pointer();
        capture_blank();
    }
};

TEST_P(Scaled, WindowSizeCrispBlocksAndAClickOnEitherEdgeOfACellsBlock) {
    ASSERT_TRUE(window_is(scale));
    ASSERT_TRUE(wait_for(crisp()));
    // The menu bar worked by the pointer in window pixels.
    new_avatar_by_menu();
    pick_colour(RED);

    // The last window pixel of cell (10, 20)'s block draws (10, 20) only;
    // the next one, the first of (11, 21)'s block, draws that one.
    int last_x = (block_x(10) + ZOOM) * scale - 1, last_y = (block_y(20) + ZOOM) * scale - 1;
    ASSERT_TRUE(click_window_pixel(last_x, last_y, cell_is(10, 20, RED)));
    FrameModel drawn;
    drawn.set(10, 20, RED);
    ASSERT_TRUE(frame_shows(drawn));
    ASSERT_TRUE(click_window_pixel(last_x + 1, last_y + 1, cell_is(11, 21, RED)));
    drawn.set(11, 21, RED);
    ASSERT_TRUE(frame_shows(drawn));
    EXPECT_TRUE(wait_for(crisp()));

    // An alert at the scale, answered by the pointer on its Cancel button.
    rest_pointer();
    ASSERT_TRUE(keys_until({XK_Escape}, alert_is(3, {"You have unsaved changes."})));
    ASSERT_TRUE(wait_for(crisp()));
    AlertBox box;
    ASSERT_TRUE(wait_for(alert_is(3, {"You have unsaved changes."}, &box)));
    click_button(box, 2);
    ASSERT_TRUE(wait_for(no_alert()));
    EXPECT_TRUE(editor_responds());
}

TEST_P(Scaled, SaveAsThroughTheScaledFileSelector) {
    new_avatar_by_menu();
    pick_colour(BLUE);
    click_cell(30, 40, BLUE);
    rest_pointer();
    ASSERT_TRUE(keys_until({XK_Control_L, XK_F2}, selector_is("Save Avatar As")));
    EXPECT_TRUE(wait_for(crisp()));
    type_text(dpy(), "scaled");
    // OK by the pointer; the selector adds the extension.
    click_at(SELECTOR_OK_X, SELECTOR_OK_Y, 1, 100);
    ASSERT_TRUE(title_becomes(title_for("scaled.pcx", false)));
    ForeignPicture pic;
    ASSERT_TRUE(read_with_imagemagick(dir.file("scaled.pcx"), &pic));
    ASSERT_TRUE(is_avatar_picture(pic));
    EXPECT_EQ(pic.at(30, 40), res.shown(BLUE));
    EXPECT_EQ(pic.at(31, 40), pic.at(0, 0)) << "more than the one pixel drawn";
}

TEST_P(Scaled, WindowSizeChangesAtOnceKeepingDocumentSelectionAndHistory) {
    new_avatar_by_menu();
    pick_colour(RED);
    click_cell(5, 5, RED);
    FrameModel drawn;
    drawn.set(5, 5, RED);
    // The whole face selected: its outline runs along the canvas's edge.
    rest_pointer();
    ASSERT_TRUE(keys_until({XK_Control_L, XK_a}, [](const Shot &s, std::string *why) {
        *why = "no selection outline";
        return s.at(8, 57) == palette_rgb(0, 0, 0) || s.at(8, 57) == palette_rgb(63, 63, 63);
    }));
    Shot before = shot();

    // View > Window Size > the other scale, by the pointer.
    int other = scale == 2 ? 3 : 2;
    open_menu(VIEW_MENU);
    point_at(VIEW_DROP_DOWN_X + 17, 22 + 12 * VIEW_WINDOW_SIZE);
    ASSERT_TRUE(wait_for(pixel_is(SIZE_MENU_EDGE_X, SIZE_MENU_EDGE_Y, palette_rgb(63, 63, 63))))
        << "the Window Size submenu did not open";
    int old_scale = scale;
    click_at(SIZE_ITEM_X, size_item_y(other), 1, 150);
    scale = other;
    ASSERT_TRUE(window_is(other)) << "from " << old_scale;
    ASSERT_TRUE(wait_for(crisp()));
    rest_pointer();
    // The same picture, selection outline included, now at the other scale.
    ASSERT_TRUE(wait_for([&](const Shot &s, std::string *why) {
        for (int y = 50; y < 440; y++)
            for (int x = 0; x < 330; x++)
                if (s.at(x, y) != before.at(x, y)) {
                    *why = "(" + std::to_string(x) + ", " + std::to_string(y) + ") changed";
                    return false;
                }
        return true;
    }));

    // The history: Undo takes the pixel away, Redo brings it back.
    ASSERT_TRUE(keys_until({XK_Control_L, XK_z}, cell_is(5, 5, 0)));
    ASSERT_TRUE(keys_until({XK_Control_L, XK_y}, cell_is(5, 5, RED)));

    // Ctrl+- and Ctrl+= step down and up, at once.
    ASSERT_TRUE(keys_until({XK_Control_L, XK_minus}, [&](const Shot &, std::string *why) {
        int width, height;
        window_size(dpy(), w, &width, &height);
        *why = "the window did not get smaller";
        return width == 408 * (other - 1);
    }));
    scale = other - 1;
    rest_pointer();
    ASSERT_TRUE(keys_until({XK_Control_L, XK_equal}, [&](const Shot &, std::string *why) {
        int width, height;
        window_size(dpy(), w, &width, &height);
        *why = "the window did not get larger";
        return width == 408 * other;
    }));
    scale = other;
    EXPECT_TRUE(frame_shows(drawn, 0, true));
    EXPECT_TRUE(wait_for(crisp()));
}

INSTANTIATE_TEST_SUITE_P(Scales, Scaled, ::testing::Values(2, 3));

// On a 1920 x 1080 screen, where the editor opens at 2x: 3x (1224 x 1320)
// and 4x would reach past the bottom of the screen, so View > Window Size
// shows them greyed, and Ctrl+= leaves the window as it is and says why in
// the status line.
class FullHdScreen : public EditorTest {
  protected:
    FullHdScreen() : EditorTest(1920, 1080) {
        scale = 2;
    }
    // The label of Window Size's item for scale s has black ink: it is offered.
    static bool size_item_offered(const Shot &s, int scale_item) {
        int y = size_item_y(scale_item);
        for (int yy = y - 4; yy <= y + 4; yy++)
            for (int x = SIZE_ITEM_X - 10; x < SIZE_ITEM_X + 12; x++)
                if (s.at(x, yy) == palette_rgb(0, 0, 0))
                    return true;
        return false;
    }
};

TEST_F(FullHdScreen, OnlyTheSizesThatFitAreOfferedAndCtrlEqualsSaysSo) {
    int width = 0, height = 0;
    window_size(dpy(), w, &width, &height);
    ASSERT_EQ(width, 816);
    ASSERT_EQ(height, 880);
    ASSERT_TRUE(keys_until({XK_F4}, title_is(title_for("", false))));

    open_menu(VIEW_MENU);
    point_at(VIEW_DROP_DOWN_X + 17, 22 + 12 * VIEW_WINDOW_SIZE);
    ASSERT_TRUE(wait_for(pixel_is(SIZE_MENU_EDGE_X, SIZE_MENU_EDGE_Y, palette_rgb(63, 63, 63))))
        << "the Window Size submenu did not open";
    Shot menu = shot();
    EXPECT_TRUE(size_item_offered(menu, 1));
    EXPECT_TRUE(size_item_offered(menu, 2));
    EXPECT_FALSE(size_item_offered(menu, 3)) << "3x is offered";
    EXPECT_FALSE(size_item_offered(menu, 4)) << "4x is offered";
    // A greyed size cannot be chosen.
    click_at(SIZE_ITEM_X, size_item_y(3), 1, 150);
    rest_pointer();
    tap(XK_Escape);
    tap(XK_Escape);
    ASSERT_TRUE(editor_responds());
    window_size(dpy(), w, &width, &height);
    EXPECT_EQ(width, 816) << "a greyed size was chosen";

    ASSERT_TRUE(keys_until({XK_Control_L, XK_equal},
                           status_is({"Largest size", "that fits the", "screen: 2\xC3\x97"})));
    sleep_ms(300);
    window_size(dpy(), w, &width, &height);
    EXPECT_EQ(width, 816);
    EXPECT_EQ(height, 880);
    EXPECT_TRUE(editor_responds());
}

// With no scale asked, the window opens at the largest scale that fits in
// nine tenths of the screen.
TEST(FirstStart, ScaleFromTheScreensSize) {
    struct Case {
        int w, h, scale;
    };
    const Case cases[] = {{1024, 768, 1}, {1920, 1080, 2}, {3840, 2160, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        XServer x(c.w, c.h);
        ASSERT_TRUE(x.ok());
        Workdir dir;
        Program editor(x, dir.path());
        Window w = find_window(x.display(), "Zarvo Avatar Editor", 15000);
        ASSERT_NE(w, 0u) << editor.stderr_text();
        int width = 0, height = 0;
        wait_until(
            [&] {
                window_size(x.display(), w, &width, &height);
                return width == 408 * c.scale && height == 440 * c.scale;
            },
            5000);
        EXPECT_EQ(width, 408 * c.scale);
        EXPECT_EQ(height, 440 * c.scale);
    }
}

} // namespace
