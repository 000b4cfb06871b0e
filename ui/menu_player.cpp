#include "ui/menu_player.h"

#include <atomic>

#include "platform/monotonic_clock.h"
#include "ui/dialog_runner.h"
#include "ui/menu_layout.h"

namespace {

// Set by the keyboard's own thread: Alt is down, and no other key went down
// since it was pressed; a menu run spends that press.
std::atomic<int> alt_held{0};
std::atomic<int> alt_fresh{0};
void (*chained_key_watch)(int scancode) = NULL;
// The bar was started with such an Alt down and nothing else; its release
// opens the first title.
int alt_armed = 0;

enum { MAX_LEVELS = 8, UPDATE_WAIT_MS = 10, OPENING_DELAY_MS = 300 };
// What an update of the open menu leads to, besides an item index.
enum { NOTHING = -1, DISMISS = -2, BACK_TO_PARENT = -3 };

// One open menu: the bar, a drop-down or a submenu.
struct Level {
    MENU *menu;
    int bar;
    MenuBox box;
    int size;
    int sel, mouse_sel;
    int button_was_down;
    int back_from_child; // the pointer came back from a submenu
    int auto_open;       // the pointer, not a key, chose the selection
    long long moved_at;  // when the selection last changed, in ms
    BITMAP *saved;       // the screen under it
};

Level levels[MAX_LEVELS];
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

MenuBox item_box(const Level &l, int i) {
    return l.bar ? bar_title_box(l.menu, l.box, i) : menu_item_box(l.box, i);
}

// The item under the pointer; -1 for none or a separator.
int item_under_mouse(const Level &l) {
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

void draw_item(const Level &l, int i) {
    MenuBox b = item_box(l, i);
    gui_menu_draw_menu_item(&l.menu[i], b.x, b.y, b.w, b.h, l.bar, i == l.sel);
}

void draw_level(const Level &l) {
    BITMAP *gui_bmp = gui_get_screen();
    acquire_bitmap(gui_bmp);
    gui_menu_draw_menu(l.box.x, l.box.y, l.box.w, l.box.h);
    for (int i = 0; i < l.size; i++)
        draw_item(l, i);
    release_bitmap(gui_bmp);
}

void push_level(MENU *menu, int bar, const MenuBox &box) {
    if (depth == MAX_LEVELS)
        return;
    BITMAP *gui_bmp = gui_get_screen();
    Level &l = levels[depth++];
    l.menu = menu;
    l.bar = bar;
    l.box = box;
    l.size = menu_item_count(menu);
    l.sel = l.mouse_sel = item_under_mouse(l);
    l.button_was_down = gui_mouse_b();
    l.back_from_child = 0;
    l.auto_open = 1;
    l.moved_at = now_ms();
    l.saved = create_bitmap(box.w, box.h);
    if (l.saved)
        blit(gui_bmp, l.saved, box.x, box.y, 0, 0, box.w, box.h);
    draw_level(l);
}

void pop_level(void) {
    Level &l = levels[--depth];
    if (l.saved) {
        blit(l.saved, gui_get_screen(), 0, 0, l.box.x, l.box.y, l.box.w, l.box.h);
        destroy_bitmap(l.saved);
        l.saved = NULL;
    }
}

void open_child(int level, int i) {
    const Level &l = levels[level];
    BITMAP *gui_bmp = gui_get_screen();
    MENU *child = l.menu[i].child;
    MenuBox box = l.bar ? place_drop_down(l.menu, l.box, i, gui_bmp->w, gui_bmp->h)
                        : place_submenu(l.box, i, child, gui_bmp->w, gui_bmp->h);
    push_level(child, 0, box);
}

// The selection moved to the next item in direction dir that is no separator.
void step_selection(Level &l, int dir) {
    int c = l.sel;
    for (int n = 0; n < l.size; n++) {
        c += dir;
        if (c < 0)
            c = l.size - 1;
        if (c >= l.size)
            c = 0;
        if (ugetc(l.menu[c].text))
            break;
    }
    l.sel = c;
}

// The label marks the key's character with '&'.
int is_item_letter(int k, const char *text) {
    int d;
    while ((d = ugetxc(&text)) != 0) {
        if (d == '&') {
            d = ugetc(text);
            if (d != '&' && utolower(d) == utolower(k & 0xFF))
                return 1;
        }
    }
    return 0;
}

// The key's letter when it is Alt with the letter of one of the menu's items.
int alt_letter(int k, const MENU *menu) {
    if (k & 0xFF)
        return 0;
    int scan = k >> 8;
    int c = scancode_to_ascii(scan);
    // Alt leaves letters without a character: the scancode tells them.
    if (!c && scan >= KEY_A && scan <= KEY_Z)
        c = 'a' + scan - KEY_A;
    if (!c)
        return 0;
    for (int i = 0; menu[i].text; i++) {
        if (is_item_letter(c, menu[i].text))
            return c;
    }
    return 0;
}

int handle_key(Level &l, int k) {
    l.moved_at = now_ms();
    l.auto_open = 0;
    if ((k & 0xFF) == 27)
        return DISMISS;
    const Level *parent = depth > 1 ? &levels[depth - 2] : NULL;
    int has_child = l.sel >= 0 && l.menu[l.sel].child;
    switch (k >> 8) {
    case KEY_LEFT:
        if (parent) {
            // Out of a drop-down: the previous title's drop-down instead.
            if (parent->bar) {
                simulate_keypress(KEY_LEFT << 8);
                simulate_keypress(KEY_DOWN << 8);
            }
            return DISMISS;
        }
        if (l.bar)
            step_selection(l, -1);
        return NOTHING;
    case KEY_UP:
        if (!l.bar)
            step_selection(l, -1);
        return NOTHING;
    case KEY_RIGHT:
        if (!has_child && parent && parent->bar) {
            simulate_keypress(KEY_RIGHT << 8);
            simulate_keypress(KEY_DOWN << 8);
            return DISMISS;
        }
        if (!l.bar && has_child)
            return l.sel;
        if (l.bar)
            step_selection(l, 1);
        return NOTHING;
    case KEY_DOWN:
        if (l.bar && has_child)
            return l.sel;
        if (!l.bar)
            step_selection(l, 1);
        return NOTHING;
    case KEY_SPACE:
    case KEY_ENTER:
    case KEY_ENTER_PAD:
        return l.sel >= 0 ? l.sel : NOTHING;
    default:
        break;
    }
    if (!parent && !(k & 0xFF))
        k = alt_letter(k, l.menu);
    int found = NOTHING;
    for (int i = 0; i < l.size; i++) {
        if (is_item_letter(k, l.menu[i].text)) {
            l.sel = found = i;
            break;
        }
    }
    if (parent) {
        // Alt with a title's letter goes to that title from any depth.
        int letter = alt_letter(k, levels[0].menu);
        if (letter) {
            for (int n = depth - 2; n > 0; n--)
                simulate_keypress(27);
            simulate_keypress(letter);
            return DISMISS;
        }
    }
    return found;
}

// One update of the innermost open menu; 1 when the menus are done.
int update_menus(void) {
    Level &l = levels[depth - 1];
    int old_sel = l.sel;
    int under = item_under_mouse(l);
    int button = gui_mouse_b();
    int ret = NOTHING;
    long long now = now_ms();

    if (button || under != l.mouse_sel) {
        l.sel = l.mouse_sel = under;
        l.auto_open = 1;
    }
    if (button) {
        // A press outside closes this menu; so does the pointer, button held,
        // reaching another item of an outer menu.
        if (!mouse_in(l.box) && (mouse_in_outer_menus(depth - 2) || !l.button_was_down)) {
            ret = DISMISS;
        } else {
            if (l.sel >= 0 && l.menu[l.sel].child)
                ret = l.sel;
            l.button_was_down = 1;
            clear_keybuf();
        }
    } else {
        // An item is chosen when the button is let go over it.
        if (l.button_was_down) {
            ret = l.sel;
            l.button_was_down = 0;
        }
        if (keypressed())
            ret = handle_key(l, readkey());
    }

    if (l.sel != old_sel) {
        l.moved_at = now;
        if (old_sel >= 0)
            draw_item(l, old_sel);
        if (l.sel >= 0)
            draw_item(l, l.sel);
    }

    if (ret == NOTHING && l.auto_open && opening_delay_ms >= 0) {
        if (!mouse_in(l.box) && mouse_in_outer_menus(depth - 2)) {
            ret = BACK_TO_PARENT;
        } else if (l.mouse_sel >= 0 && l.menu[l.mouse_sel].child) {
            // The pointer resting on an item opens its submenu; back on the
            // bar from a drop-down, it opens the title's at once.
            if (l.bar ? l.back_from_child : now - l.moved_at > opening_delay_ms)
                ret = l.mouse_sel;
        }
        l.back_from_child = 0;
    }

    if (ret >= 0) {
        if (l.menu[ret].flags & D_DISABLED)
            return 0;
        if (l.menu[ret].child) {
            if (l.sel != ret) {
                int was = l.sel;
                l.sel = ret;
                if (was >= 0)
                    draw_item(l, was);
                draw_item(l, ret);
            }
            open_child(depth - 1, ret);
            return 0;
        }
        chosen = &l.menu[ret];
        return 1;
    }
    if (ret == DISMISS || ret == BACK_TO_PARENT) {
        if (depth == 1)
            return 1;
        pop_level();
        Level &p = levels[depth - 1];
        p.button_was_down = 0;
        p.mouse_sel = item_under_mouse(p);
        if (ret == BACK_TO_PARENT) {
            int was = p.sel;
            p.sel = p.mouse_sel;
            p.moved_at = now;
            p.back_from_child = 1;
            if (was >= 0)
                draw_item(p, was);
            if (p.sel >= 0)
                draw_item(p, p.sel);
        }
        return 0;
    }
    // The bar alone stays while the pointer is on it.
    return l.bar && !button && !keypressed() && !mouse_in(l.box);
}

// Runs the bar, with title open_title opened first unless it is -1, until
// an item is chosen or the menus are dismissed; the item's result.
int run_menus(DIALOG *d, int open_title) {
    alt_armed = 0;
    alt_fresh = 0;
    chosen = NULL;
    depth = 0;
    opening_delay_ms = get_config_int("system", "menu_opening_delay", OPENING_DELAY_MS);
    MENU *bar = (MENU *)d->dp;
    push_level(bar, 1, menu_bar_box(bar, d->x, d->y, d->w, d->h));
    if (open_title >= 0) {
        levels[0].sel = open_title;
        draw_item(levels[0], open_title);
        open_child(0, open_title);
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

int first_title(const MENU *bar) {
    for (int i = 0; bar[i].text; i++) {
        if (bar[i].child && !(bar[i].flags & D_DISABLED))
            return i;
    }
    return -1;
}

// Another key or a button is down besides Alt.
int other_input_down(void) {
    if (gui_mouse_b())
        return 1;
    for (int k = 1; k < KEY_MAX; k++) {
        switch (k) {
        case KEY_ALT:
        case KEY_ALTGR:
        case KEY_SCRLOCK:
        case KEY_NUMLOCK:
        case KEY_CAPSLOCK:
            break;
        default:
            if (key[k])
                return 1;
        }
    }
    return 0;
}

// Allegro calls this for each press, and with bit 7 set for each release.
void watch_key(int scancode) {
    int code = scancode & 0x7F, released = scancode & 0x80;
    if (code == KEY_ALT || code == KEY_ALTGR) {
        if (released)
            alt_held = 0;
        else if (!alt_held.exchange(1))
            alt_fresh = 1; // a new press, not the key repeating
    } else if (!released) {
        alt_fresh = 0;
    }
    if (chained_key_watch)
        chained_key_watch(scancode);
}

} // namespace

void menu_watch_keys(void) {
    if (keyboard_lowlevel_callback == watch_key)
        return;
    chained_key_watch = keyboard_lowlevel_callback;
    keyboard_lowlevel_callback = watch_key;
}

int menu_bar_proc(int msg, DIALOG *d, int c) {
    MENU *bar = (MENU *)d->dp;
    switch (msg) {
    case MSG_START: {
        MenuBox box = menu_bar_box(bar, d->x, d->y, d->w, d->h);
        d->w = box.w;
        d->h = box.h;
        alt_armed = alt_fresh && (key[KEY_ALT] || key[KEY_ALTGR]) && !other_input_down();
        break;
    }
    case MSG_END:
        alt_armed = 0;
        break;
    case MSG_DRAW: {
        Level l = {};
        l.menu = bar;
        l.bar = 1;
        l.box = menu_bar_box(bar, d->x, d->y, d->w, d->h);
        l.size = menu_item_count(bar);
        l.sel = -1;
        draw_level(l);
        break;
    }
    case MSG_CLICK:
        return run_menus(d, -1);
    case MSG_CHAR:
        // Every key reaches the bar, which has the focus; Alt was no longer alone.
        alt_armed = 0;
        break;
    case MSG_XCHAR: {
        alt_armed = 0;
        int letter = alt_letter(c, bar);
        if (!letter)
            break;
        simulate_keypress(letter);
        return D_USED_CHAR | run_menus(d, -1);
    }
    case MSG_MENU_FROM_KEYBOARD:
        return run_menus(d, first_title(bar));
    case MSG_IDLE:
        if (!alt_armed)
            break;
        if (!alt_fresh || other_input_down())
            alt_armed = 0;
        else if (!key[KEY_ALT] && !key[KEY_ALTGR])
            return run_menus(d, first_title(bar));
        break;
    }
    return D_O_K;
}
