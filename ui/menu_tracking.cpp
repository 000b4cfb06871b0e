#include "ui/menu_tracking.h"

#include "platform/monotonic_clock.h"
#include "ui/alt_key.h"
#include "ui/close_request.h"
#include "ui/dialog_pacing.h"
#include "ui/menu_keys.h"
#include "ui/menu_layout.h"
#include "ui/menu_level.h"

namespace {

enum { MAX_LEVELS = 8, UPDATE_WAIT_MS = 10, OPENING_DELAY_MS = 300 };

MenuLevel levels[MAX_LEVELS];
int depth = 0;
MENU *chosen = NULL;
// How long the pointer rests on an item before its submenu opens; negative:
// only a click or a key opens it. Allegro's configuration can set it.
int opening_delay_ms = OPENING_DELAY_MS;

long long now_ms(void) {
    return (long long)(monotonic_now() / (MONOTONIC_TICKS_PER_SECOND / 1000));
}

int mouse_in(const MenuBox &b) {
    int x = gui_mouse_x(), y = gui_mouse_y();
    return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
}

MenuBox item_box(const MenuLevel &l, int i) {
    return l.bar ? bar_title_box(l.menu, l.box, i) : menu_item_box(l.box, i);
}

// The item under the pointer; -1 for none or a separator.
int item_under_mouse(const MenuLevel &l) {
    for (int i = 0; i < l.size; i++) {
        if (mouse_in(item_box(l, i)))
            return ugetc(l.menu[i].text) ? i : -1;
    }
    return -1;
}

// The pointer is on an item of an outer menu other than its open one.
int mouse_in_outer_menus(int level) {
    for (; level >= 0; level--) {
        int i = item_under_mouse(levels[level]);
        if (i >= 0 && i != levels[level].sel)
            return 1;
    }
    return 0;
}

void draw_item(const MenuLevel &l, int i) {
    MenuBox b = item_box(l, i);
    gui_menu_draw_menu_item(&l.menu[i], b.x, b.y, b.w, b.h, l.bar, i == l.sel);
}

void draw_level(const MenuLevel &l) {
    BITMAP *gui_bmp = gui_get_screen();
    acquire_bitmap(gui_bmp);
    gui_menu_draw_menu(l.box.x, l.box.y, l.box.w, l.box.h);
    for (int i = 0; i < l.size; i++)
        draw_item(l, i);
    release_bitmap(gui_bmp);
}

// The selection of l becomes sel, both items drawn again.
void select_item(MenuLevel &l, int sel) {
    if (l.sel == sel)
        return;
    int was = l.sel;
    l.sel = sel;
    if (was >= 0)
        draw_item(l, was);
    if (sel >= 0)
        draw_item(l, sel);
}

void push_level(MENU *menu, int bar, const MenuBox &box) {
    if (depth == MAX_LEVELS)
        return;
    BITMAP *gui_bmp = gui_get_screen();
    MenuLevel &l = levels[depth++];
    l.menu = menu;
    l.bar = bar;
    l.box = box;
    l.size = menu_item_count(menu);
    l.sel = l.mouse_sel = item_under_mouse(l);
    l.button_was_down = gui_mouse_b();
    l.back_from_child = 0;
    l.auto_open = 1;
    l.moved_at = now_ms();
    l.saved.reset(create_bitmap(box.w, box.h));
    if (l.saved)
        blit(gui_bmp, l.saved.get(), box.x, box.y, 0, 0, box.w, box.h);
    draw_level(l);
}

void pop_level(void) {
    MenuLevel &l = levels[--depth];
    if (l.saved)
        blit(l.saved.get(), gui_get_screen(), 0, 0, l.box.x, l.box.y, l.box.w, l.box.h);
    l.saved.reset();
}

// Opens item i's menu. A submenu opened from the keyboard comes with its
// first item selected, so that Enter chooses it at once.
void open_child(int level, int i, int by_key) {
    const MenuLevel &l = levels[level];
    BITMAP *gui_bmp = gui_get_screen();
    MENU *child = l.menu[i].child;
    MenuBox box = l.bar ? place_drop_down(l.menu, l.box, i, gui_bmp->w, gui_bmp->h)
                        : place_submenu(l.box, i, child, gui_bmp->w, gui_bmp->h);
    push_level(child, 0, box);
    if (by_key && !l.bar) {
        MenuLevel &opened = levels[depth - 1];
        opened.auto_open = 0;
        select_item(opened, first_choosable_item(opened));
    }
}

// What the pointer's button does in l: an item to open or choose, a
// dismissal, or nothing.
int button_action(MenuLevel &l, int button) {
    if (button) {
        // A press outside closes this menu; so does the pointer, button held,
        // reaching another item of an outer menu.
        if (!mouse_in(l.box) && (mouse_in_outer_menus(depth - 2) || !l.button_was_down))
            return MENU_DISMISS;
        l.button_was_down = 1;
        clear_keybuf();
        return l.sel >= 0 && l.menu[l.sel].child ? l.sel : MENU_NOTHING;
    }
    // An item is chosen when the button is let go over it.
    if (!l.button_was_down)
        return MENU_NOTHING;
    l.button_was_down = 0;
    return l.sel;
}

// What a key in the buffer does in l; *esc_key when it was Esc pressed,
// not one put in the buffer on the way to another title.
int key_action(MenuLevel &l, long long now, int *esc_key) {
    l.moved_at = now;
    l.auto_open = 0;
    int k = readkey();
    *esc_key = k >> 8 == KEY_ESC;
    return menu_key_action(levels, depth, k);
}

// What the pointer resting in l does: back to an outer menu it went to, or
// the submenu of the item it rests on opened.
int resting_action(MenuLevel &l, long long now) {
    int action = MENU_NOTHING;
    if (!mouse_in(l.box) && mouse_in_outer_menus(depth - 2)) {
        action = MENU_BACK_TO_PARENT;
    } else if (l.mouse_sel >= 0 && l.menu[l.mouse_sel].child) {
        // Back on the bar from a drop-down, it opens the title's at once.
        if (l.bar ? l.back_from_child : now - l.moved_at > opening_delay_ms)
            action = l.mouse_sel;
    }
    l.back_from_child = 0;
    return action;
}

// Item i of l chosen: its submenu opens, or it is the one to run. 1 when
// the menus are done.
int take_item(MenuLevel &l, int i, int by_key) {
    if (l.menu[i].flags & D_DISABLED)
        return 0;
    if (l.menu[i].child) {
        select_item(l, i);
        open_child(depth - 1, i, by_key);
        return 0;
    }
    chosen = &l.menu[i];
    return 1;
}

// The innermost level closed (action MENU_DISMISS or MENU_BACK_TO_PARENT).
// 1 when the menus are done.
int close_level(int action, int esc_key, long long now) {
    // Esc on the first drop-down leaves the menus: the bar alone would stay
    // unseen under a resting pointer and take the next keys.
    if (depth == 1 || (depth == 2 && esc_key))
        return 1;
    pop_level();
    MenuLevel &p = levels[depth - 1];
    p.button_was_down = 0;
    p.mouse_sel = item_under_mouse(p);
    if (action == MENU_BACK_TO_PARENT) {
        p.moved_at = now;
        p.back_from_child = 1;
        select_item(p, p.mouse_sel);
    }
    return 0;
}

// One update of the innermost open menu; 1 when the menus are done.
int update_menus(void) {
    // The close button (or Alt+F4) and Alt tapped alone leave the menus, as
    // in every Windows program; the request itself runs after them.
    if (close_request_pending() || alt_released_alone())
        return 1;
    arm_alt_release();
    MenuLevel &l = levels[depth - 1];
    int old_sel = l.sel;
    int under = item_under_mouse(l);
    int button = gui_mouse_b();
    long long now = now_ms();
    if (button || under != l.mouse_sel) {
        l.sel = l.mouse_sel = under;
        l.auto_open = 1;
    }
    int by_key = !button && keypressed(), esc_key = 0;
    int action = button_action(l, button);
    if (by_key)
        action = key_action(l, now, &esc_key);
    if (l.sel != old_sel) {
        l.moved_at = now;
        if (old_sel >= 0)
            draw_item(l, old_sel);
        if (l.sel >= 0)
            draw_item(l, l.sel);
    }
    if (action == MENU_NOTHING && l.auto_open && opening_delay_ms >= 0)
        action = resting_action(l, now);
    if (action >= 0)
        return take_item(l, action, by_key);
    if (action == MENU_DISMISS || action == MENU_BACK_TO_PARENT)
        return close_level(action, esc_key, now);
    // The bar alone stays while the pointer is on it.
    return l.bar && !button && !keypressed() && !mouse_in(l.box);
}

} // namespace

void draw_menu_bar(const DIALOG *d) {
    MenuLevel l = {};
    l.menu = (MENU *)d->dp;
    l.bar = 1;
    l.box = menu_bar_box(l.menu, d->x, d->y, d->w, d->h);
    l.size = menu_item_count(l.menu);
    l.sel = -1;
    draw_level(l);
}

int run_open_menus(DIALOG *d, int open_title) {
    spend_alt_press();
    chosen = NULL;
    depth = 0;
    opening_delay_ms = get_config_int("system", "menu_opening_delay", OPENING_DELAY_MS);
    MENU *bar = (MENU *)d->dp;
    push_level(bar, 1, menu_bar_box(bar, d->x, d->y, d->w, d->h));
    if (open_title >= 0) {
        levels[0].sel = open_title;
        draw_item(levels[0], open_title);
        open_child(0, open_title, 1);
    }
    while (!update_menus())
        dialog_wait(UPDATE_WAIT_MS);
    while (depth > 0)
        pop_level();
    // The menus are gone from the window before the item runs.
    dialog_show();
    // The item runs once the button is up, as it does after a click.
    while (gui_mouse_b())
        dialog_wait(UPDATE_WAIT_MS);
    if (!chosen || !chosen->proc)
        return D_O_K;
    active_menu = chosen;
    return chosen->proc();
}
