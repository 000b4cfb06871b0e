#include "ui/menu_player.h"

#include "ui/alt_key.h"
#include "ui/menu_layout.h"
#include "ui/menu_tracking.h"
#include "ui/close_request.h"

int menu_hold = MENU_HOLD_NONE;

static int first_title(const MENU *bar) {
    for (int i = 0; bar[i].text; i++) {
        if (bar[i].child && !(bar[i].flags & D_DISABLED))
            return i;
    }
    return -1;
}

int menu_bar_proc(int msg, DIALOG *d, int c) {
    MENU *bar = (MENU *)d->dp;
    switch (msg) {
    case MSG_START: {
        MenuBox box = menu_bar_box(bar, d->x, d->y, d->w, d->h);
        d->w = box.w;
        d->h = box.h;
        arm_alt_release();
        break;
    }
    case MSG_END:
        disarm_alt_release();
        break;
    case MSG_DRAW:
        draw_menu_bar(d);
        break;
    case MSG_CLICK:
        return run_open_menus(d, -1);
    case MSG_CHAR:
        // Every key reaches the bar, which has the focus; Alt was no longer alone.
        disarm_alt_release();
        break;
    case MSG_XCHAR: {
        disarm_alt_release();
        int letter = alt_letter(c, bar);
        if (!letter)
            break;
        simulate_keypress(letter);
        return D_USED_CHAR | run_open_menus(d, -1);
    }
    case MSG_IDLE:
        // Alt+F4 reaches the editor as a close request with Alt alone seen.
        if (close_request_pending()) {
            spend_alt_press();
            return D_CLOSE;
        }
        if (alt_released_alone())
            return run_open_menus(d, first_title(bar));
        break;
    }
    return D_O_K;
}

int apply_menu_bar_rules(DIALOG_PLAYER *player) {
    if (title_letter_down((const MENU *)player->dialog[0].dp, menu_hold == MENU_HOLD_NONE)) {
        menu_hold = MENU_HOLD_LETTER;
        player->mouse_obj = 0;
    }
    if (mouse_b & 1)
        menu_hold = MENU_HOLD_BUTTON;
    else if (menu_hold == MENU_HOLD_BUTTON)
        menu_hold = MENU_HOLD_NONE;
    // The pointer resting on the bar once the menus have closed keeps nothing
    // open: the bar alone would take the next keys unseen.
    return !alt_down() && !alt_release_armed() && menu_hold == MENU_HOLD_NONE;
}
