// The tracing picture: read as Load Image reads pictures, shown faintly
// behind the canvas and fitted to it, never in the file, the frame strip,
// the magnifier or under the eyedropper, and gone once removed.
#include <allegro.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "document/document.h"
#include "screen/view.h"
#include "document/avatar.h"
#include "screen/render_screen.h"
#include "screen/tracing_picture.h"
#include "tests/support/canvas_driver.h"
#include "ui/editor_screen.h"
#include "ui/command_table.h"
#include "ui/menus.h"
#include "ui/prompts.h"
#include "ui/tracing_commands.h"

namespace {

// Runs the tracing-picture commands against scripted prompts and judges them by comparing whole
// composed windows. trace() puts a path in chosen and runs the command, which asks choose() for
// its file, while any alert lands in told. window() composes the editor and reads it back, so a
// test takes one reading before the command and one after and compares them pixel by pixel. The
// fitting test needs none of this and checks fit_to_canvas() on plain sizes.
std::vector<std::string> told; // each alert: its lines, one string
std::string chosen;
std::vector<std::string> titles;

int record_alert(const char *s1, const char *s2, const char *s3, const char *, const char *, int,
                 int) {
    // A null line becomes an empty field, so the two bars are there however many lines the alert
    // has.
    told.push_back(std::string(s1 ? s1 : "") + "|" + (s2 ? s2 : "") + "|" + (s3 ? s3 : ""));
    return 1;
}
const char *choose(int, const char *, const char *title, const FileFilterList *) {
    titles.push_back(title);
    // An empty path plays a cancelled dialog. The returned pointer belongs to chosen and holds
    // until the next trace() assigns it.
    return chosen.empty() ? nullptr : chosen.c_str();
}

class TracingPicture : public CanvasFixture {
  protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        // The hooks are shared by the whole program, so the old ones are kept and put back in
        // TearDown.
        saved = prompt_hooks;
        prompt_hooks.alert = record_alert;
        prompt_hooks.choose_file = choose;
        // Both logs outlive a test; without this, counts such as told.size() would include earlier
        // tests. chosen needs no reset, as trace() sets it first.
        told.clear();
        titles.clear();
    }
    void TearDown() override {
        prompt_hooks = saved;
        CanvasFixture::TearDown();
    }
    // A true-colour BMP made by ImageMagick in the scratch folder.
    std::string picture(const std::string &name, const std::string &drawing) {
        std::string path = scratch->path() + "/" + name;
        // The drawing goes to the shell unquoted so that it can hold several arguments; callers
        // therefore quote the brackets of rgb() themselves.
        std::string cmd = "/usr/bin/convert " + drawing + " -type TrueColor BMP3:'" + path + "'";
        // EXPECT, because ASSERT returns without a value and cannot stand in a function that
        // returns a string.
        EXPECT_EQ(system(cmd.c_str()), 0) << cmd;
        return path;
    }
    void trace(const std::string &path) {
        chosen = path;
        ASSERT_TRUE(run_command(*find_command("tracing picture"), 0));
    }
    std::vector<int> window() {
        // Composing first makes the reading current. Pixels go row by row, so (x, y) is at y *
        // WINDOW_W + x.
        compose_editor_screen();
        std::vector<int> p;
        for (int y = 0; y < WINDOW_H; y++)
            for (int x = 0; x < WINDOW_W; x++)
                p.push_back(back_buffer_pixel(x, y));
        return p;
    }
    PromptHooks saved;
};

TEST_F(TracingPicture, FittedKeepingItsShapeAndCentred) {
    struct Case {
        int w, h;
        FittedArea area;
    };
    // The canvas is 320 x 290 and the corners are inclusive. 200 x 50 grows to 320 x 80, leaving
    // 210 rows: 105 above, so rows 105 to 184. 50 x 200 becomes 73 wide, and half of the 247 left
    // over rounds down to 123.
    const Case cases[] = {
        {64, 58, {0, 0, 319, 289}}, // the frame's own shape fills the canvas
        {128, 116, {0, 0, 319, 289}},
        {200, 50, {0, 105, 319, 184}}, // wide: a band across the middle
        {50, 200, {123, 0, 195, 289}}, // tall: 72.5 pixels wide, rounded up
        {1, 1, {15, 0, 304, 289}},
        {4096, 1, {0, 144, 319, 144}}, // never thinner than a pixel
        {1, 4096, {159, 0, 159, 289}},
    };
    for (const Case &c : cases) {
        FittedArea a = fit_to_canvas(c.w, c.h);
        EXPECT_EQ(a.x1, c.area.x1) << c.w << "x" << c.h;
        EXPECT_EQ(a.y1, c.area.y1) << c.w << "x" << c.h;
        EXPECT_EQ(a.x2, c.area.x2) << c.w << "x" << c.h;
        EXPECT_EQ(a.y2, c.area.y2) << c.w << "x" << c.h;
    }
}

TEST_F(TracingPicture, FaintPictureBehindTheFaceOnTheCanvasOnly) {
    putpixel(current_frame_bitmap(), 32, 29, 222); // a real pixel over the picture
    mouse_tick(cell_x(20), cell_y(29), 0);         // the magnifier looks at it
    // Taken after the pixel and the pointer are in place, so the picture is the one thing that
    // differs in the second reading.
    const std::vector<int> before = window();
    // Red, wide: a band across the middle of the canvas.
    trace(picture("wide.bmp", "-size 200x50 xc:'rgb(255,0,0)'"));
    // told[0] is read only when the check fails, and then the list is not empty.
    ASSERT_TRUE(told.empty()) << told[0];
    EXPECT_EQ(titles, std::vector<std::string>{"Select Tracing Picture"});
    const std::vector<int> after = window();

    const int top = CANVAS_Y + 105, bottom = CANVAS_Y + 184;
    int red = makecol(255, 0, 0);
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++) {
            size_t i = (size_t)(y * WINDOW_W + x);
            bool behind_canvas = x >= CANVAS_X && x < CANVAS_X + 320 && y >= top && y <= bottom;
            // Cell (32, 29) at 5 pixels a cell starts at (160, 145), inside the band, so it shows
            // that drawn pixels cover the picture.
            bool real_pixel = x >= CANVAS_X + 160 && x < CANVAS_X + 165 && y >= CANVAS_Y + 145 &&
                              y < CANVAS_Y + 150;
            if (!behind_canvas || real_pixel) {
                ASSERT_EQ(after[i], before[i]) << x << "," << y;
                continue;
            }
            // Faint: between the pattern's grey and red, and neither of them.
            const RGB &shown = game_palette()[after[i]];
            const RGB &under = game_palette()[before[i]];
            ASSERT_NE(after[i], before[i]) << x << "," << y;
            ASSERT_NE(after[i], red) << x << "," << y;
            // Window pixels are palette indexes, so the tint is judged on their colours: clearly
            // more red than green, and less green than the pattern had.
            ASSERT_GT(shown.r, shown.g + 8) << x << "," << y;
            ASSERT_LT(shown.g, under.g) << x << "," << y;
        }
}

TEST_F(TracingPicture, NeverSavedNorPicked) {
    putpixel(the_document().avatar->frames[0], 3, 3, 180);
    ASSERT_TRUE(write_avatar_file(the_document().avatar, game_palette(), "plain.pcx", nullptr, 0));
    trace(picture("full.bmp", "-size 64x58 xc:'rgb(0,0,255)'"));
    // Without a loaded picture the checks below would pass for nothing.
    ASSERT_NE(the_view().tracing_view, nullptr);
    compose_editor_screen();

    hold_ctrl(true);
    // A colour other than the expected 0, so a pick that did not happen shows up too.
    set_left_colour(180);
    mouse_tick(cell_x(40), cell_y(40), LEFT);
    release_tick();
    hold_ctrl(false);
    EXPECT_EQ(left_colour(), 0) << "the eyedropper sees only the face";
    mouse_tick(cell_x(40), cell_y(40), 0);
    EXPECT_EQ(pointer_sample().hover_colour, 0);

    ASSERT_TRUE(write_avatar_file(the_document().avatar, game_palette(), "traced.pcx", nullptr, 0));
    std::string plain = read_bytes("plain.pcx");
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(read_bytes("traced.pcx"), plain);
}

TEST_F(TracingPicture, RemovingItShowsThePatternAgain) {
    auto remove_offered = []() {
        build_menus();
        for (MENU *m = menu_items(MENU_VIEW); m->text; m++)
            if (std::string(m->text) == "&Remove Tracing Picture")
                return !(m->flags & D_DISABLED);
        // A missing item must fail by itself, since the false below would satisfy the checks that
        // expect it disabled.
        ADD_FAILURE() << "no Remove Tracing Picture item";
        return false;
    };
    const std::vector<int> before = window();
    EXPECT_FALSE(remove_offered());
    trace(picture("full.bmp", "-size 64x58 xc:'rgb(0,0,255)'"));
    EXPECT_TRUE(remove_offered());
    // Proves the picture was visible, which gives the later return to the first reading its
    // meaning.
    ASSERT_NE(window(), before);
    ASSERT_TRUE(run_command(*find_command("remove tracing picture"), 0));
    EXPECT_EQ(the_view().tracing_view, nullptr);
    EXPECT_EQ(window(), before);
    EXPECT_FALSE(remove_offered());
}

TEST_F(TracingPicture, UnreadablePictureIsToldAndTheShownOneStays) {
    trace(picture("full.bmp", "-size 64x58 xc:'rgb(0,0,255)'"));
    const std::vector<int> traced = window();
    std::string bad = scratch->path() + "/bad.bmp";
    write_bytes(bad.c_str(), "BM garbage");
    trace(bad);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "Could not read the picture:|" + bad + "|truncated");
    EXPECT_EQ(window(), traced);

    // Cancelled: nothing is asked and nothing changes.
    trace("");
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(window(), traced);
}

} // namespace
