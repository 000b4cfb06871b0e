// Where the menus open: every drop-down and submenu of the editor's menu bar
// lies inside the 408 x 440 window and covers no item of the menu it opens
// from, so that every item can be reached with the pointer; and submenus
// open beside their item, flipped or moved up only when the window ends.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/headless.h"
#include "ui/command_table.h"
#include "ui/menu_layout.h"
#include "ui/menus.h"

namespace {

enum { WINDOW_W = 408, WINDOW_H = 440 };

bool overlap(const MenuBox &a, const MenuBox &b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string describe(const MenuBox &b) {
    return "(" + std::to_string(b.x) + ", " + std::to_string(b.y) + ") " + std::to_string(b.w) +
           " x " + std::to_string(b.h);
}

class MenuLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        start_headless_allegro();
        use_command_table(&editor_commands);
        build_menus();
    }
    // Checks the submenus opened from the menu at box, and theirs in turn.
    void check_submenus(const MENU *menu, const MenuBox &box, const std::string &path) {
        for (int i = 0; menu[i].text; i++) {
            if (!menu[i].child)
                continue;
            std::string name = path + " > " + menu[i].text;
            SCOPED_TRACE(name);
            MenuBox item = menu_item_box(box, i);
            MenuBox sub = place_submenu(box, i, menu[i].child, WINDOW_W, WINDOW_H);
            check_inside(sub);
            for (int j = 0; menu[j].text; j++)
                EXPECT_FALSE(overlap(sub, menu_item_box(box, j)))
                    << describe(sub) << " covers item " << j << " " << describe(box);
            // Beside the item: the pointer moves straight across into it.
            EXPECT_TRUE(sub.x == box.x + box.w - 2 || sub.x + sub.w - 1 == box.x) << describe(sub);
            EXPECT_LT(sub.y, item.y + item.h);
            EXPECT_GT(sub.y + sub.h, item.y);
            check_submenus(menu[i].child, sub, name);
        }
    }
    static void check_inside(const MenuBox &b) {
        EXPECT_GE(b.x, 0) << describe(b);
        EXPECT_GE(b.y, 0) << describe(b);
        EXPECT_LE(b.x + b.w, WINDOW_W) << describe(b);
        EXPECT_LE(b.y + b.h, WINDOW_H) << describe(b);
    }
};

TEST_F(MenuLayout, EveryItemOfEveryMenuCanBeReached) {
    MenuBox bar = menu_bar_box(menu_bar, 0, 0, WINDOW_W, 16);
    for (int t = 0; menu_bar[t].text; t++) {
        SCOPED_TRACE(menu_bar[t].text);
        MenuBox title = bar_title_box(menu_bar, bar, t);
        MenuBox drop = place_drop_down(menu_bar, bar, t, WINDOW_W, WINDOW_H);
        check_inside(drop);
        // Below the bar and under its own title.
        EXPECT_GE(drop.y, bar.y + bar.h);
        EXPECT_TRUE(drop.x < title.x + title.w && title.x < drop.x + drop.w) << describe(drop);
        check_submenus(menu_bar[t].child, drop, menu_bar[t].text);
    }
}

TEST_F(MenuLayout, SubmenusOpenBesideTheirItem) {
    // Turn is 208 x 27 and Shift 80 x 51 in Allegro's 8 x 8 font; the parent
    // is the Image menu's 110 x 63 box.
    struct Case {
        const char *name;
        const MENU *child;
        int parent_x, parent_y, index;
        int window_w, window_h;
        int x, y;
    };
    const MENU *turn_menu = menu_items(MENU_TURN), *shift_menu = menu_items(MENU_SHIFT);
    const Case cases[] = {
        {"right of the parent", turn_menu, 10, 16, 3, 408, 440, 118, 55},
        {"left when the right has no room", turn_menu, 250, 16, 3, 408, 440, 43, 55},
        {"moved up to the window's bottom", shift_menu, 10, 380, 4, 408, 440, 118, 389},
        {"inside a window too narrow for either side", turn_menu, 60, 16, 3, 250, 440, 42, 55},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MenuBox parent = {c.parent_x, c.parent_y, 110, 63};
        MenuBox sub = place_submenu(parent, c.index, c.child, c.window_w, c.window_h);
        EXPECT_EQ(sub.x, c.x);
        EXPECT_EQ(sub.y, c.y);
    }
    // The Edit, Image and View menus move left of their titles just enough
    // for Replace Colour, Turn and Window Size or Onion Skin to open on their
    // right; the others sit 6 pixels right of their titles' edge.
    MenuBox bar = menu_bar_box(menu_bar, 0, 0, WINDOW_W, 16);
    const int drop_x[] = {7, 44, 92, 130, 207};
    for (int t = 0; t < 5; t++)
        EXPECT_EQ(place_drop_down(menu_bar, bar, t, WINDOW_W, WINDOW_H).x, drop_x[t]) << t;
}

} // namespace
