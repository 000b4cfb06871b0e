#include "ui/menu_layout.h"

#include <algorithm>

// Text before and after the tab of a label, in pixels.
static void label_widths(const char *text, int *label_w, int *shortcut_w) {
    char buf[512];
    ustrzcpy(buf, sizeof(buf), text);
    char *tab = ustrchr(buf, '\t');
    *shortcut_w = -1;
    if (tab) {
        *shortcut_w = gui_strlen(tab + ucwidth('\t'));
        usetc(tab, 0);
    }
    *label_w = gui_strlen(buf);
}

// A bar title's width: its label with 8 pixels either side.
static int title_width(const char *text) {
    int label_w, shortcut_w;
    label_widths(text, &label_w, &shortcut_w);
    int w = label_w + 16;
    if (shortcut_w >= 0)
        w += shortcut_w + 16;
    return w;
}

int menu_item_count(const MENU *menu) {
    int n = 0;
    while (menu[n].text)
        n++;
    return n;
}

int menu_item_height(void) {
    return text_height(font) + 4;
}

MenuBox menu_bar_box(const MENU *bar, int x, int y, int min_w, int min_h) {
    MenuBox box = {x, y, 3, text_height(font) + 7};
    for (int i = 0; bar[i].text; i++)
        box.w += title_width(bar[i].text);
    box.w = std::max(box.w, min_w);
    box.h = std::max(box.h, min_h);
    return box;
}

MenuBox bar_title_box(const MENU *bar, const MenuBox &bar_box, int index) {
    MenuBox box = {bar_box.x + 1, bar_box.y + 1, title_width(bar[index].text), menu_item_height()};
    for (int i = 0; i < index; i++)
        box.x += title_width(bar[i].text);
    return box;
}

MenuBox menu_size(const MENU *menu) {
    MenuBox box = {0, 0, 3, 3};
    int widest_shortcut = 0, has_child = 0;
    for (int i = 0; menu[i].text; i++) {
        int label_w = 0, shortcut_w = -1;
        if (ugetc(menu[i].text))
            label_widths(menu[i].text, &label_w, &shortcut_w);
        box.w = std::max(box.w, label_w + 16);
        widest_shortcut = std::max(widest_shortcut, shortcut_w);
        has_child |= menu[i].child != NULL;
        box.h += menu_item_height();
    }
    if (widest_shortcut > 0)
        box.w += widest_shortcut + 16;
    if (has_child)
        box.w += 22;
    return box;
}

MenuBox menu_item_box(const MenuBox &box, int index) {
    int h = menu_item_height();
    return {box.x + 1, box.y + 1 + index * h, box.w - 3, h};
}

// x moved so that [x, x + w) lies in [0, window_w) as far as it can.
static int inside(int x, int w, int window_w) {
    return std::max(0, std::min(x, window_w - w));
}

// The submenu's left edge on the right of the parent, and on its left; it
// overlaps the parent's outer bevel, not its items.
static int right_of(const MenuBox &parent) {
    return parent.x + parent.w - 2;
}
static int left_of(const MenuBox &parent, int w) {
    return parent.x - w + 1;
}

MenuBox place_drop_down(const MENU *bar, const MenuBox &bar_box, int index, int window_w,
                        int window_h) {
    MenuBox title = bar_title_box(bar, bar_box, index);
    MenuBox box = menu_size(bar[index].child);
    box.x = inside(title.x + 6, box.w, window_w);
    box.y = std::max(0, std::min(title.y + text_height(font) + 7, window_h - box.h));
    // A submenu that fits on neither side pulls the drop-down left, so that it
    // opens on the right without covering the items.
    for (const MENU *m = bar[index].child; m->text; m++) {
        if (!m->child)
            continue;
        int child_w = menu_size(m->child).w;
        if (right_of(box) + child_w <= window_w || left_of(box, child_w) >= 0)
            continue;
        int x = window_w - child_w - (right_of(box) - box.x);
        if (x >= 0)
            box.x = std::min(box.x, x);
    }
    return box;
}

MenuBox place_submenu(const MenuBox &parent, int index, const MENU *child, int window_w,
                      int window_h) {
    MenuBox box = menu_size(child);
    MenuBox item = menu_item_box(parent, index);
    box.x = right_of(parent);
    if (box.x + box.w > window_w) {
        box.x = left_of(parent, box.w);
        // No room on either side: against the window's edge on the roomier one.
        if (box.x < 0)
            box.x = window_w - (parent.x + parent.w) >= parent.x ? window_w - box.w : 0;
    }
    box.x = inside(box.x, box.w, window_w);
    box.y = std::max(0, std::min(item.y + text_height(font) / 4, window_h - box.h));
    return box;
}
