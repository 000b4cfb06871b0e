// The command table: the menus and the keys built from a table's rows (ticks,
// submenus, items made at run time, enable rules, keys with and without Ctrl
// and Shift), and the editor's own table kept free of clashes.
#include <allegro.h>
#include <gtest/gtest.h>

#include <ctype.h>
#include <string.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/headless.h"
#include "ui/command_table.h"
#include "ui/key_list.h"
#include "ui/menus.h"
#include "ui/shortcut_keys.h"

namespace {

// What the test table's commands saw.
std::vector<std::string> ran;
// The commands and rules below read and change these; SetUp puts them back to the values given
// here.
int mirror_on = 0, size_choice = 2, recent_count = 0, offered = 1;

int run_paint(void) {
    ran.push_back("paint");
    return 1;
}
int run_fill(void) {
    ran.push_back("fill");
    return 1;
}
int run_ctrl_fill(void) {
    ran.push_back("ctrl fill");
    return 1;
}
// The row's tick comes from mirror_shown, so the tests build the menus again before they look for
// the new state.
int toggle_mirror(void) {
    mirror_on = !mirror_on;
    ran.push_back("mirror");
    return 1;
}
int mirror_shown(void) {
    return mirror_on;
}
// Shared by the rows "size 1" and "size 2", which differ in the arg they pass as n.
int set_size(int n) {
    size_choice = n;
    ran.push_back("size " + std::to_string(n));
    return 1;
}
// The row whose arg equals this value is the one that gets the tick.
int current_size(void) {
    return size_choice;
}
// The index counts from 0, although the label shown for it counts from 1.
int open_recent(int i) {
    ran.push_back("recent " + std::to_string(i));
    return 1;
}
int recent_items(void) {
    return recent_count;
}
// Item 0 reads "&1 face0.pcx": the digit after the ampersand is the item's menu letter.
void recent_label(int i, char *text, size_t size) {
    snprintf(text, size, "&%d face%d.pcx", i + 1, i);
}
// One rule for both the View title and the Paint row, so a single switch covers a submenu title
// and a command with a key.
int is_offered(void) {
    return offered;
}

// Asked again at each build_menus, so the list may grow or shrink between builds.
const RunTimeItems recent = {recent_items, recent_label};

// T_BAR has to come first, as menu 0 is the bar itself; T_COUNT gives the number of menus.
enum { T_BAR, T_DRAW, T_VIEW, T_SIZE, T_RECENT, T_COUNT };

// The order of the rows is the order of the items in their menus and of the lines in the key list.
// The tests address items by position, so a row put in the middle shifts those numbers. KEY_R is
// bound three times on purpose, with different modifiers, and "recent files" has no label because
// its labels come from its items.
const Command test_rows[] = {
    {.name = "draw", .menu = T_BAR, .label = "&Draw", .submenu = T_DRAW},
    {.name = "view", .menu = T_BAR, .label = "&View", .enabled = is_offered, .submenu = T_VIEW},
    {.name = "paint",
     .menu = T_DRAW,
     .label = "&Paint",
     .keys = {plain_key(KEY_R)},
     .enabled = is_offered,
     .run = run_paint},
    {.name = "fill", .menu = T_DRAW, .label = "&Fill", .keys = {shift_key(KEY_R)}, .run = run_fill},
    {.name = "ctrl fill",
     .menu = T_DRAW,
     .label = "F&ill All",
     .keys = {ctrl_shift_key(KEY_R), ctrl_key(KEY_EQUALS)},
     .run = run_ctrl_fill},
    {.name = "recent", .menu = T_DRAW, .label = "&Recent", .submenu = T_RECENT},
    {.name = "mirror",
     .menu = T_VIEW,
     .label = "&Mirror",
     .keys = {plain_key(KEY_Y)},
     .ticked = mirror_shown,
     .run = toggle_mirror},
    {.name = "size",
     .menu = T_VIEW,
     .label = "Window &Size",
     .ticked = mirror_shown,
     .submenu = T_SIZE},
    {.name = "size 1",
     .menu = T_SIZE,
     .label = "&1x",
     .choice = current_size,
     .run_with = set_size,
     .arg = 1},
    {.name = "size 2",
     .menu = T_SIZE,
     .label = "&2x",
     .keys = {plain_key(KEY_2)},
     .choice = current_size,
     .run_with = set_size,
     .arg = 2},
    {.name = "recent files", .menu = T_RECENT, .run_with = open_recent, .items = &recent},
};
// The count is taken from the array, so a new row needs no second edit.
const CommandTable test_table = {test_rows, (int)(sizeof(test_rows) / sizeof(test_rows[0])),
                                 T_COUNT};

class CommandTableTest : public ::testing::Test {
  protected:
    // The table in use, key[] and the keyboard buffer are global, so whatever an earlier test left
    // there has to go before this one starts.
    void SetUp() override {
        start_headless_gui();
        watch_shortcut_keys();
        clear_keybuf();
        use_command_table(&test_table);
        ran.clear();
        mirror_on = 0;
        size_choice = 2;
        recent_count = 0;
        offered = 1;
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
    }
    // A key left down here would count as held in the next test.
    void TearDown() override {
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
        // The table chosen in SetUp outlives the fixture, so the editor's own is put back.
        use_command_table(&editor_commands);
    }
    // Reads up to the entry with a null text that ends an Allegro menu; an empty menu gives an
    // empty list.
    static std::vector<std::string> texts(int menu) {
        std::vector<std::string> out;
        for (MENU *m = menu_items(menu); m->text; m++)
            out.push_back(m->text);
        return out;
    }
    // A menu procedure takes no arguments, so active_menu must point at the item first, as it does
    // when Allegro calls one. That is how a shared handler can get the right argument or index.
    // The item needs a procedure: one with a submenu has none.
    static int choose(int menu, int item) {
        active_menu = &menu_items(menu)[item];
        return active_menu->proc();
    }
};

TEST_F(CommandTableTest, MenusCarryKeysTicksSubmenusAndRunTimeItems) {
    build_menus();
    EXPECT_EQ(texts(T_BAR), (std::vector<std::string>{"&Draw", "&View"}));
    // The tab divides the label from the key text, which Allegro draws at the right edge. A row
    // with two keys lists both, in the order of its bindings.
    EXPECT_EQ(texts(T_DRAW),
              (std::vector<std::string>{"&Paint\tR", "&Fill\tShift+R",
                                        "F&ill All\tCtrl+Shift+R, Ctrl+=", "&Recent"}));
    // The bar opens a submenu through a pointer to that menu's own items, so the two must be the
    // same array.
    EXPECT_EQ(menu_bar[0].child, menu_items(T_DRAW));
    EXPECT_EQ(menu_items(T_DRAW)[3].child, menu_items(T_RECENT));
    EXPECT_EQ(menu_items(T_DRAW)[3].proc, nullptr) << "an item with a submenu runs nothing";
    EXPECT_TRUE(texts(T_RECENT).empty());

    // Ticks: a toggle's state, one of several choices, a submenu's own tick.
    EXPECT_EQ(menu_items(T_VIEW)[0].flags & D_SELECTED, 0);
    // size_choice starts at 2, so the second item has the tick and the first has none.
    EXPECT_EQ(menu_items(T_SIZE)[0].flags & D_SELECTED, 0);
    EXPECT_EQ(menu_items(T_SIZE)[1].flags & D_SELECTED, D_SELECTED);
    // Choosing Mirror also ticks the Window Size title, since both rows use mirror_shown.
    choose(T_VIEW, 0);
    choose(T_SIZE, 0);
    build_menus();
    EXPECT_EQ(menu_items(T_VIEW)[0].flags & D_SELECTED, D_SELECTED);
    EXPECT_EQ(menu_items(T_VIEW)[1].flags & D_SELECTED, D_SELECTED);
    EXPECT_EQ(menu_items(T_SIZE)[0].flags & D_SELECTED, D_SELECTED);
    EXPECT_EQ(menu_items(T_SIZE)[1].flags & D_SELECTED, 0);

    // Run-time items follow their list at every build and run with their index.
    recent_count = 3;
    build_menus();
    EXPECT_EQ(texts(T_RECENT),
              (std::vector<std::string>{"&1 face0.pcx", "&2 face1.pcx", "&3 face2.pcx"}));
    // The third item passes index 2, which the log below shows as "recent 2".
    choose(T_RECENT, 2);
    recent_count = 1;
    build_menus();
    EXPECT_EQ(texts(T_RECENT), (std::vector<std::string>{"&1 face0.pcx"}));
    EXPECT_EQ(ran, (std::vector<std::string>{"mirror", "size 1", "recent 2"}));

    // A run-time list longer than a menu holds is cut, not overrun.
    recent_count = 1000;
    build_menus();
    EXPECT_EQ(texts(T_RECENT).size(), (size_t)MAX_MENU_ITEMS);
}

TEST_F(CommandTableTest, EnableRulesDisableItemsTitlesAndKeys) {
    // Paint and the View title lose their offer; Fill has no rule and must stay enabled.
    offered = 0;
    build_menus();
    EXPECT_EQ(menu_bar[1].flags & D_DISABLED, D_DISABLED);
    EXPECT_EQ(menu_items(T_DRAW)[0].flags & D_DISABLED, D_DISABLED);
    EXPECT_EQ(menu_items(T_DRAW)[1].flags & D_DISABLED, 0);
    // A press whose command is not offered is taken and runs nothing.
    press_key(KEY_R);
    // This poll meets the press while the rule says no. The press must be used up here, not kept
    // for later.
    poll_shortcut_keys();
    // Choosing the item directly asks the rule as well, so a disabled command cannot run by way of
    // its procedure.
    choose(T_DRAW, 0);
    offered = 1;
    // The rule now says yes, but the earlier press is gone and nothing may run.
    poll_shortcut_keys();
    EXPECT_TRUE(ran.empty());
    // A fresh press works, which shows that the refusal did not leave the key blocked.
    press_key(KEY_R);
    poll_shortcut_keys();
    EXPECT_EQ(ran, std::vector<std::string>{"paint"});
}

// Several bindings can fit the same press, and the one that names more of the held modifiers is
// taken. With Shift held, KEY_R runs Fill because a binding names Shift, while KEY_2 has no such
// rival and still runs its plain binding. Ctrl+= leaves Shift open in the same way.
TEST_F(CommandTableTest, TheBindingNamingTheModifiersHeldWins) {
    struct Case {
        std::vector<int> keys;
        std::string runs; // "" for nothing
    };
    const Case cases[] = {
        {{KEY_R}, "paint"},
        {{KEY_LSHIFT, KEY_R}, "fill"},
        {{KEY_RSHIFT, KEY_R}, "fill"},
        {{KEY_LCONTROL, KEY_R}, ""}, // Ctrl with a letter is not the letter
        {{KEY_LCONTROL, KEY_LSHIFT, KEY_R}, "ctrl fill"},
        {{KEY_RCONTROL, KEY_EQUALS}, "ctrl fill"},
        {{KEY_LCONTROL, KEY_LSHIFT, KEY_EQUALS}, "ctrl fill"},
        {{KEY_EQUALS}, ""},
        {{KEY_2}, "size 2"},
        {{KEY_LSHIFT, KEY_2}, "size 2"},
    };
    for (const Case &c : cases) {
        ran.clear();
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
        // The modifiers go down first, then the key.
        for (int k : c.keys)
            key[k] = 1;
        // Only the last key is pressed as an event; the modifiers are merely held in key[].
        press_key(c.keys.back());
        // The second poll has no new press to find, so a command that runs twice is caught by the
        // size check below.
        poll_shortcut_keys();
        poll_shortcut_keys();
        std::string what = ran.empty() ? "" : ran[0];
        EXPECT_EQ(what, c.runs) << "keys " << ::testing::PrintToString(c.keys);
        EXPECT_LE(ran.size(), 1u) << "one press, one command";
    }
}

// Keys follow the order of the rows, with two keys of one command joined by "or". Submenu items
// stand in brackets after their title, and Recent has no brackets because its list is empty here.
TEST_F(CommandTableTest, KeyListNamesEveryKeyAndEveryMenu) {
    char list[2048];
    write_key_list(list, sizeof(list));
    EXPECT_STREQ(list, "KEYS\n"
                       "R  Paint\n"
                       "Shift+R  Fill\n"
                       "Ctrl+Shift+R or Ctrl+=  Fill All\n"
                       "Y  Mirror\n"
                       "2  2x\n"
                       "\n"
                       "MENUS\n"
                       "Draw: Paint, Fill, Fill All, Recent.\n"
                       "View: Mirror, Window Size (1x, 2x).\n");
    // Cut where it ends, never inside a line.
    char shorter[40];
    // The first three lines take 5 + 9 + 14 = 28 characters. The next needs 33 more, which 40
    // bytes with the closing zero cannot hold, so it is left out whole.
    write_key_list(shorter, sizeof(shorter));
    EXPECT_STREQ(shorter, "KEYS\nR  Paint\nShift+R  Fill\n");
}

// The editor's own table, held against the mistakes a new row can bring.
class EditorTable : public ::testing::Test {
  protected:
    // The second test reads the built menus, so they are built after the table is chosen.
    void SetUp() override {
        start_headless_allegro();
        use_command_table(&editor_commands);
        build_menus();
    }
};

TEST_F(EditorTable, NoTwoRowsShareAKeyAndCtrlIsNeverLeftOpenOnALetter) {
    const CommandTable &t = editor_commands;
    // From a key, a state of Ctrl and Shift, and the number of modifiers named, to the command
    // that claims them.
    std::map<std::tuple<int, int, int>, std::string> seen;
    for (int i = 0; i < t.count; i++) {
        const Command &c = t.rows[i];
        for (const KeyBinding &k : c.keys) {
            // A slot of the row's key array that is not in use has key 0.
            if (!k.key)
                continue;
            // Allegro numbers the letters, and likewise the four arrows, without gaps, so two
            // range checks are enough.
            bool letter_or_arrow =
                (k.key >= KEY_A && k.key <= KEY_Z) || (k.key >= KEY_LEFT && k.key <= KEY_DOWN);
            if (letter_or_arrow) {
                // With Ctrl left open, Ctrl and the letter together would run the command meant
                // for the letter alone.
                EXPECT_NE(k.ctrl, MOD_ANY) << c.name;
            }
            // Two bindings clash when some state of the modifiers meets both.
            for (int ctrl : {MOD_UP, MOD_DOWN}) {
                for (int shift : {MOD_UP, MOD_DOWN}) {
                    if ((k.ctrl != MOD_ANY && k.ctrl != ctrl) ||
                        (k.shift != MOD_ANY && k.shift != shift))
                        continue;
                    // Bindings that overlap but name different numbers of modifiers do not clash,
                    // because the one naming more wins. That lets a key with Shift open (1) live
                    // beside the same key naming both (2).
                    int specific = (k.ctrl != MOD_ANY) + (k.shift != MOD_ANY);
                    auto where = std::make_tuple(k.key, ctrl * 2 + shift, specific);
                    // The same command may hold the place already, since two of its own bindings
                    // can overlap.
                    auto it = seen.find(where);
                    EXPECT_TRUE(it == seen.end() || it->second == c.name)
                        << c.name << " and " << it->second << " share a key";
                    seen[where] = c.name;
                }
            }
        }
    }
}

TEST_F(EditorTable, EveryMenuItemHasItsOwnLetterAndEverySubmenuIsReached) {
    const CommandTable &t = editor_commands;
    // The menus that some item opens, gathered over all menus before the check at the end.
    std::set<int> opened;
    for (int m = 0; m < t.menu_count; m++) {
        std::set<int> letters;
        for (MENU *item = menu_items(m); item->text; item++) {
            // An empty text is a separator line, which has no letter and runs nothing.
            if (!item->text[0])
                continue;
            const char *amp = strchr(item->text, '&');
            ASSERT_NE(amp, nullptr) << item->text << " has no letter";
            // Letters are compared without case, so "&Save" and "clo&se" would count as a clash.
            int letter = tolower((unsigned char)amp[1]);
            EXPECT_TRUE(letters.insert(letter).second) << item->text << ": letter taken";
            // Items hold a pointer to their submenu and not its number, so the number is found by
            // comparing with each menu.
            for (int child = 0; child < t.menu_count; child++) {
                if (item->child == menu_items(child))
                    opened.insert(child);
            }
            if (!item->child) {
                EXPECT_NE(item->proc, nullptr) << item->text << " runs nothing";
            }
        }
    }
    // Starts at 1 because menu 0 is the bar, which is shown without an item opening it.
    for (int m = 1; m < t.menu_count; m++)
        EXPECT_EQ(opened.count(m), 1u) << "menu " << m << " cannot be opened";
}

} // namespace
