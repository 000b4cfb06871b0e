#include "ui/menus.h"

#include <stdio.h>
#include <string.h>

#include "screen/view.h"
#include "state/shown_changes.h"
#include "screen/layout.h"
#include "ui/commands.h"
#include "ui/dialog_runner.h"
#include "ui/win95_theme.h"

namespace {

// What a menu item runs: its row, and the argument the row runs with.
struct ItemAction {
    const Command *row;
    int arg;
};

// One more entry per menu for the terminator.
MENU menus[MAX_MENUS][MAX_MENU_ITEMS + 1];
char texts[MAX_MENUS][MAX_MENU_ITEMS][MENU_TEXT_SIZE];
ItemAction actions[MAX_MENUS][MAX_MENU_ITEMS];

// Allegro calls an item's procedure without arguments, active_menu set to it.
int run_menu_item(void) {
    const ItemAction *a = (const ItemAction *)active_menu->dp;
    return a ? run_command(*a->row, a->arg) : D_O_K;
}

// The item's text: the label, and behind a tab the keys that run it.
void write_item_text(const Command &c, char *text) {
    char keys[MENU_TEXT_SIZE];
    command_key_text(c, ", ", keys, sizeof(keys));
    // A label too long for the menu is cut; the table's labels all fit.
    if (snprintf(text, MENU_TEXT_SIZE, "%s%s%s", c.label, keys[0] ? "\t" : "", keys) < 0)
        text[0] = 0;
}

int item_flags(const Command &c) {
    return (command_enabled(c) ? 0 : D_DISABLED) | (command_ticked(c) ? D_SELECTED : 0);
}

// Adds an item to menu m; 0 when it is full.
int add_item(int m, int *n, const Command &c, int arg) {
    if (*n >= MAX_MENU_ITEMS)
        return 0;
    MENU &item = menus[m][*n];
    ItemAction &action = actions[m][*n];
    action = ItemAction{&c, arg};
    item.text = texts[m][*n];
    int opens = c.submenu > MENU_BAR_ID && c.submenu < MAX_MENUS;
    item.child = opens ? menus[c.submenu] : NULL;
    int runs = c.run || c.run_with;
    item.proc = runs && !opens ? run_menu_item : NULL;
    item.dp = runs ? &action : NULL;
    item.flags = item_flags(c);
    (*n)++;
    return 1;
}

void build_menu(const CommandTable &table, int m) {
    int n = 0;
    for (int i = 0; i < table.count; i++) {
        const Command &c = table.rows[i];
        if (c.menu != m)
            continue;
        if (!c.items) {
            if (add_item(m, &n, c, c.arg))
                write_item_text(c, texts[m][n - 1]);
            continue;
        }
        int count = c.items->count();
        for (int k = 0; k < count; k++) {
            if (!add_item(m, &n, c, k))
                break;
            c.items->label(k, texts[m][n - 1], MENU_TEXT_SIZE);
        }
    }
    menus[m][n] = MENU{NULL, NULL, NULL, 0, NULL};
}

} // namespace

MENU *const menu_bar = menus[MENU_BAR_ID];

DIALOG main_menu_dialog[] = {
    {w95_menu_proc, 0, 0, WINDOW_W, MENU_BAR_H, 0, 0, 0, 0, 0, 0, menus[MENU_BAR_ID], NULL, NULL},
    {NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL}};

MENU *menu_items(int menu) {
    return menu >= 0 && menu < MAX_MENUS ? menus[menu] : NULL;
}

void build_menus(void) {
    const CommandTable *table = command_table();
    if (!table)
        return;
    int count = table->menu_count < MAX_MENUS ? table->menu_count : MAX_MENUS;
    for (int m = 0; m < count; m++)
        build_menu(*table, m);
}

void refresh_menus(void) {
    build_menus();
    if (screen_bitmaps().menu_bar_image)
        destroy_bitmap(screen_bitmaps().menu_bar_image);
    screen_bitmaps().menu_bar_image = render_dialog_to_bitmap(main_menu_dialog);
    note_shown_change();
}

void run_menu(void) {
    clear_keybuf();
    refresh_menus();
    run_dialog(main_menu_dialog, 0);
}

int open_menu_bar(void) {
    run_menu();
    return 1;
}
