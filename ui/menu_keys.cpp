#include "ui/menu_keys.h"

#include "ui/alt_key.h"

// The selection moved to the next item in direction dir that is no separator.
static void step_selection(MenuLevel &l, int dir) {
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

int first_choosable_item(const MenuLevel &l) {
    for (int i = 0; i < l.size; i++) {
        if (ugetc(l.menu[i].text) && !(l.menu[i].flags & D_DISABLED))
            return i;
    }
    return -1;
}

static int has_child(const MenuLevel &l) {
    return l.sel >= 0 && l.menu[l.sel].child;
}

// Left: out of a drop-down to the previous title's, out of a submenu, or
// along the bar.
static int key_left(MenuLevel &l, const MenuLevel *parent) {
    if (parent) {
        if (parent->bar) {
            simulate_keypress(KEY_LEFT << 8);
            simulate_keypress(KEY_DOWN << 8);
        }
        return MENU_DISMISS;
    }
    if (l.bar)
        step_selection(l, -1);
    return MENU_NOTHING;
}

// Right: into a submenu, from a drop-down's plain item to the next title's
// drop-down, or along the bar.
static int key_right(MenuLevel &l, const MenuLevel *parent) {
    if (!has_child(l) && parent && parent->bar) {
        simulate_keypress(KEY_RIGHT << 8);
        simulate_keypress(KEY_DOWN << 8);
        return MENU_DISMISS;
    }
    if (!l.bar && has_child(l))
        return l.sel;
    if (l.bar)
        step_selection(l, 1);
    return MENU_NOTHING;
}

// What an arrow, Enter or Space does in l: 1 with it in *action; 0 for any
// other key.
static int navigation_key(MenuLevel &l, const MenuLevel *parent, int scancode, int *action) {
    *action = MENU_NOTHING;
    switch (scancode) {
    case KEY_LEFT:
        *action = key_left(l, parent);
        return 1;
    case KEY_RIGHT:
        *action = key_right(l, parent);
        return 1;
    case KEY_UP:
    case KEY_DOWN:
        if (scancode == KEY_DOWN && l.bar && has_child(l))
            *action = l.sel;
        else if (!l.bar)
            step_selection(l, scancode == KEY_DOWN ? 1 : -1);
        return 1;
    case KEY_SPACE:
    case KEY_ENTER:
    case KEY_ENTER_PAD:
        *action = l.sel >= 0 ? l.sel : MENU_NOTHING;
        return 1;
    default:
        return 0;
    }
}

// An item's letter (on the bar, with Alt too) chooses it; below the bar,
// Alt with a title's letter goes to that title from any depth.
static int letter_key(MenuLevel *levels, int depth, int k) {
    MenuLevel &l = levels[depth - 1];
    int below_bar = depth > 1;
    if (!below_bar && !(k & 0xFF))
        k = alt_letter(k, l.menu);
    int found = MENU_NOTHING;
    for (int i = 0; i < l.size; i++) {
        if (is_item_letter(k, l.menu[i].text)) {
            l.sel = found = i;
            break;
        }
    }
    int letter = below_bar ? alt_letter(k, levels[0].menu) : 0;
    if (!letter)
        return found;
    for (int n = depth - 2; n > 0; n--)
        simulate_keypress(27);
    simulate_keypress(letter);
    return MENU_DISMISS;
}

int menu_key_action(MenuLevel *levels, int depth, int k) {
    if ((k & 0xFF) == 27)
        return MENU_DISMISS;
    const MenuLevel *parent = depth > 1 ? &levels[depth - 2] : NULL;
    int action;
    if (navigation_key(levels[depth - 1], parent, k >> 8, &action))
        return action;
    return letter_key(levels, depth, k);
}
