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

int menu_key_action(MenuLevel *levels, int depth, int k) {
    MenuLevel &l = levels[depth - 1];
    if ((k & 0xFF) == 27)
        return MENU_DISMISS;
    const MenuLevel *parent = depth > 1 ? &levels[depth - 2] : NULL;
    int has_child = l.sel >= 0 && l.menu[l.sel].child;
    switch (k >> 8) {
    case KEY_LEFT:
        if (parent) {
            // Out of a drop-down: the previous title's drop-down instead.
            if (parent->bar) {
                simulate_keypress(KEY_LEFT << 8);
                simulate_keypress(KEY_DOWN << 8);
            }
            return MENU_DISMISS;
        }
        if (l.bar)
            step_selection(l, -1);
        return MENU_NOTHING;
    case KEY_UP:
        if (!l.bar)
            step_selection(l, -1);
        return MENU_NOTHING;
    case KEY_RIGHT:
        if (!has_child && parent && parent->bar) {
            simulate_keypress(KEY_RIGHT << 8);
            simulate_keypress(KEY_DOWN << 8);
            return MENU_DISMISS;
        }
        if (!l.bar && has_child)
            return l.sel;
        if (l.bar)
            step_selection(l, 1);
        return MENU_NOTHING;
    case KEY_DOWN:
        if (l.bar && has_child)
            return l.sel;
        if (!l.bar)
            step_selection(l, 1);
        return MENU_NOTHING;
    case KEY_SPACE:
    case KEY_ENTER:
    case KEY_ENTER_PAD:
        return l.sel >= 0 ? l.sel : MENU_NOTHING;
    default:
        break;
    }
    if (!parent && !(k & 0xFF))
        k = alt_letter(k, l.menu);
    int found = MENU_NOTHING;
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
            return MENU_DISMISS;
        }
    }
    return found;
}
