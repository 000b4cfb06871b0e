// The editor as a user first sees it: its window, its layout and colours, and
// the refusal to start without its resource file.
#include <allegro.h>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <sys/stat.h>

#include "tests/e2e/x_harness.h"

namespace {

// The editor's own resources, read here to know what the window must show.
struct Resources {
    PALETTE pal;
    BITMAP *tool_bar = nullptr;
    BITMAP *grid = nullptr;
    BITMAP *panel = nullptr;
    BITMAP *select_bar = nullptr; // the tool bar while the select tool is current
    Resources() {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(8);
        std::string dat = std::string(ZARVO_RUN_DIR) + "/zarvo.dat#";
        BITMAP *p = load_pcx((dat + "c9a00-00_pcx").c_str(), pal);
        if (p)
            destroy_bitmap(p);
        tool_bar = load_pcx((dat + "drawing_tool_0.pcx").c_str(), nullptr);
        grid = load_pcx((dat + "drawing_palette.pcx").c_str(), nullptr);
        panel = load_pcx((dat + "drawing_palette_gui.pcx").c_str(), nullptr);
        select_bar = load_pcx((dat + "drawing_tool_8.pcx").c_str(), nullptr);
    }
    ~Resources() {
        for (BITMAP *b : {tool_bar, grid, panel, select_bar})
            if (b)
                destroy_bitmap(b);
    }
    Rgb colour(int index) const {
        return palette_rgb(pal[index].r, pal[index].g, pal[index].b);
    }
};

class Startup : public ::testing::Test {
  protected:
    XServer x;
    Resources res;
};

TEST_F(Startup, WindowShowsTheEditorLayout) {
    ASSERT_TRUE(x.ok());
    ASSERT_NE(res.tool_bar, nullptr);
    Workdir dir;
    Program editor(x, dir.path());
    Window w = find_window(x.display(), "Zarvo Avatar Editor", 15000);
    ASSERT_NE(w, 0u) << editor.stderr_text();
    EXPECT_EQ(window_title(x.display(), w), "Zarvo Avatar Editor");
    int width, height;
    window_size(x.display(), w, &width, &height);
    EXPECT_EQ(width, 408);
    EXPECT_EQ(height, 440);

    // The first frame is on screen once the background colour shows.
    Rgb navy = palette_rgb(0, 0, 16);
    ASSERT_TRUE(wait_for_pixel(x.display(), w, 150, 200, navy, 10000));
    Shot shot(x.display(), w);
    ASSERT_TRUE(shot.ok());

    // No canvas without an avatar: only the hint on how to begin, in white.
    Rgb white = palette_rgb(63, 63, 63);
    int hint = 0, other = 0;
    for (int y = 57; y <= 346; y++)
        for (int x0 = 8; x0 <= 327; x0++) {
            hint += shot.at(x0, y) == white;
            other += shot.at(x0, y) != white && shot.at(x0, y) != navy;
        }
    EXPECT_GT(hint, 0) << "no hint on how to begin";
    EXPECT_EQ(other, 0) << "no canvas without an avatar";
    EXPECT_TRUE(shot.all(8, 355, 326, 428, navy)) << "no frame strip without an avatar";
    EXPECT_TRUE(shot.all(288, 16, 337, 48, navy));

    for (int y = 0; y < 32; y++)
        for (int x0 = 0; x0 < 288; x0++)
            ASSERT_EQ(shot.at(x0, 16 + y), res.colour(getpixel(res.tool_bar, x0, y)))
                << "tool bar at " << x0 << "," << y;

    int left = 408 - res.panel->w;
    EXPECT_EQ(shot.at(left, 49), res.colour(getpixel(res.panel, 0, 0)));
    EXPECT_EQ(shot.at(407, 439), res.colour(getpixel(res.panel, res.panel->w - 1, 390)));
    // Clear of the corners, where the chosen colours are marked.
    for (int j = 0; j < 32; j++)
        for (int i = 0; i < 8; i++)
            EXPECT_EQ(shot.at(407 - 64 + 8 * i + 6, 81 + 8 * j + 1), res.colour(i + 8 * j))
                << "palette cell " << i << "," << j;

    // The first start: the left colour is the palette's darkest, so that
    // the first stroke shows; the right one is see-through (index 0). The
    // magnifier is black.
    int darkest = 1;
    auto light = [this](int i) {
        return 299 * res.pal[i].r + 587 * res.pal[i].g + 114 * res.pal[i].b;
    };
    for (int i = 2; i < 256; i++)
        if (light(i) < light(darkest))
            darkest = i;
    EXPECT_TRUE(shot.all(left + 3, 52, left + 32, 77, res.colour(darkest)));
    EXPECT_TRUE(shot.all(left + 37, 52, left + 66, 77, res.colour(0)));
    // The marks: a white corner at the top left of the left colour's cell,
    // a white edged one at the bottom right of cell 0.
    EXPECT_EQ(shot.at(343 + 8 * (darkest % 8), 81 + 8 * (darkest / 8)), white);
    EXPECT_EQ(shot.at(347, 88), white);
    EXPECT_TRUE(shot.all(left + 3, 374, left + 66, 431, Rgb{0, 0, 0}));
    if (HasFailure())
        shot.save_ppm(dir.file("failure.ppm"));
}

// The window carries the pencil button of the tool bar as its icon, in the
// property window managers read.
TEST_F(Startup, WindowHasTheEditorIcon) {
    ASSERT_TRUE(x.ok());
    ASSERT_NE(res.select_bar, nullptr);
    Workdir dir;
    Program editor(x, dir.path());
    Window w = find_window(x.display(), "Zarvo Avatar Editor", 15000);
    ASSERT_NE(w, 0u) << editor.stderr_text();
    ASSERT_TRUE(wait_for_pixel(x.display(), w, 150, 200, palette_rgb(0, 0, 16), 10000));
    Atom icon = XInternAtom(x.display(), "_NET_WM_ICON", False);
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char *data = nullptr;
    ASSERT_EQ(XGetWindowProperty(x.display(), w, icon, 0, 1 << 16, False, XA_CARDINAL, &type,
                                 &format, &count, &after, &data),
              Success);
    ASSERT_NE(data, nullptr) << "no icon on the window";
    const unsigned long *v = (const unsigned long *)data;
    ASSERT_EQ(count, 2u + 32 * 32);
    EXPECT_EQ(v[0], 32u);
    EXPECT_EQ(v[1], 32u);
    for (int y = 0; y < 32; y++)
        for (int x0 = 0; x0 < 32; x0++) {
            Rgb c = res.colour(getpixel(res.select_bar, x0, y));
            unsigned long expected = 0xFF000000ul | (unsigned long)c.r << 16 |
                                     (unsigned long)c.g << 8 | (unsigned long)c.b;
            ASSERT_EQ(v[2 + y * 32 + x0] & 0xFFFFFFFFul, expected) << x0 << "," << y;
        }
    XFree(data);
}

TEST_F(Startup, MissingResourceFileIsReportedWithEveryPlaceLookedAtAndNoWindow) {
    ASSERT_TRUE(x.ok());
    // A copy of the program with no data beside it, none in ../share and
    // none in the working directory.
    Workdir dir(false);
    ASSERT_EQ(mkdir(dir.file("bin").c_str(), 0755), 0);
    std::string program = dir.copy_program_in(ZARVO_EDITOR_BINARY, "bin/zarvo-avatar-editor");
    Program editor(x, dir.path(), program);
    // The message box names the missing file and waits for its button.
    Window box = find_window(x.display(), "xmessage", 15000);
    ASSERT_NE(box, 0u) << editor.stderr_text();
    for (const std::string &t : window_titles(x.display()))
        EXPECT_EQ(t.find("Zarvo Avatar Editor"), std::string::npos) << t;
    EXPECT_TRUE(editor.running());
    std::string message;
    for (const std::string &line : child_command_lines(editor.pid()))
        if (line.compare(0, 9, std::string("xmessage\0", 9)) == 0)
            message = line;
    ASSERT_FALSE(message.empty()) << "no message box of the editor";
    for (const std::string &place :
         {dir.file("bin/zarvo.dat"), dir.file("share/zarvo-avatar-editor/zarvo.dat"),
          dir.file("zarvo.dat")})
        EXPECT_NE(message.find(place), std::string::npos) << place << " not in " << message;
    int bw, bh;
    window_size(x.display(), box, &bw, &bh);
    pointer_to(x.display(), box, bw / 2, bh / 2);
    key_tap(x.display(), XK_Return);
    int status = 0;
    ASSERT_TRUE(editor.wait_exit(10000, &status));
    EXPECT_EQ(status, 255);
}

} // namespace
