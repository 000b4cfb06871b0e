#include "ui/dialog_runner.h"

#include "screen/layout.h"
#include "screen/window_scale.h"
#include "screen/present.h"
#include "ui/alt_key.h"
#include "ui/dialog_pacing.h"
#include "ui/edit_field.h"
#include "ui/menu_player.h"
#include "ui/win95_theme.h"

enum { DIALOG_UPDATE_WAIT_MS = 10 };

// Dialogs run inside one another; 0 outside them.
static int dialogs_running = 0;

int gui_pointer_x(void) {
    return pointer_x();
}

int gui_pointer_y(void) {
    return pointer_y();
}

int gui_pointer_b(void) {
    int buttons = mouse_b;
    // Allegro's objects follow a held button in loops of their own (a button
    // pressed, a list or a scroll bar dragged): each look at the button there
    // shows what they drew, and gives up the processor for a moment.
    if (buttons && dialogs_running)
        dialog_wait(1);
    return buttons;
}

void install_gui_hooks(void) {
    gui_mouse_x = gui_pointer_x;
    gui_mouse_y = gui_pointer_y;
    gui_mouse_b = gui_pointer_b;
    gui_shadow_box_proc = w95_shadow_box_proc;
    gui_button_proc = w95_button_proc;
    gui_ctext_proc = w95_ctext_proc;
    gui_text_list_proc = w95_text_list_proc;
    gui_edit_proc = edit_field_proc;
    w95_theme_init();
    gui_fg_color = w95_theme.fg;
    gui_bg_color = w95_theme.bg;
    gui_mg_color = w95_theme.mg;
    // The focus stays where the dialog or the keyboard put it, wherever the
    // pointer goes: Enter answers with the default button, the arrows scroll
    // the help text.
    gui_mouse_focus = FALSE;
    watch_alt_key();
}

int is_menu_bar_dialog(const DIALOG *dialog) {
    return dialog[0].proc == w95_menu_proc && dialog[1].proc == NULL;
}

void release_dialog_keys(void) {
    for (int k = 0; k < KEY_MAX; k++) {
        switch (k) {
        case KEY_LSHIFT:
        case KEY_RSHIFT:
        case KEY_LCONTROL:
        case KEY_RCONTROL:
        case KEY_ALT:
        case KEY_ALTGR:
            break;
        default:
            key[k] = 0;
        }
    }
}

// Allegro's player starts by reading the joystick as keys, which sleeps 40 ms
// on its first update; the editor installs no joystick.
static DIALOG_PLAYER *start_dialog_player(DIALOG *dialog, int focus) {
    DIALOG_PLAYER *player = init_dialog(dialog, focus);
    if (!player)
        return NULL;
    player->joy_on = FALSE;
    // The player clips to the window, which is the picture the dialogs draw
    // on only at scale 1: they may draw anywhere on that picture.
    BITMAP *picture = gui_get_screen();
    if (picture)
        set_clip_rect(picture, 0, 0, picture->w - 1, picture->h - 1);
    return player;
}

int run_dialog(DIALOG *dialog, int focus) {
    DIALOG_PLAYER *player = start_dialog_player(dialog, focus);
    if (!player) {
        allegro_message("no player!");
        return 0;
    }
    clear_keybuf();
    int menu_bar = is_menu_bar_dialog(dialog);
    dialogs_running++;
    while (update_dialog(player)) {
        if (menu_bar && apply_menu_bar_rules(player))
            break;
        dialog_wait(DIALOG_UPDATE_WAIT_MS);
    }
    dialogs_running--;
    int result = shutdown_dialog(player);
    invalidate_screen();
    clear_keybuf();
    release_dialog_keys();
    if (dialog_pacing.after_dialog)
        dialog_pacing.after_dialog();
    menu_hold = MENU_HOLD_NONE;
    return result;
}

static void dialog_extents(DIALOG *dialog, int *x1, int *y1, int *x2, int *y2) {
    *x1 = dialog[0].x;
    *y1 = dialog[0].y;
    *x2 = dialog[0].x + dialog[0].w;
    *y2 = dialog[0].y + dialog[0].h;
    for (DIALOG *d = dialog + 1; d->proc; d++) {
        if (d->x < *x1)
            *x1 = d->x;
        if (d->y < *y1)
            *y1 = d->y;
        if (d->x + d->w > *x2)
            *x2 = d->x + d->w;
        if (d->y + d->h > *y2)
            *y2 = d->y + d->h;
    }
}

int run_dialog_box(DIALOG *dialog, int focus) {
    centre_on_window(dialog);
    return run_dialog(dialog, focus);
}

int run_popup_dialog_box(DIALOG *dialog, int focus) {
    centre_on_window(dialog);
    BITMAP *picture = gui_get_screen();
    const DIALOG &box = dialog[0];
    BITMAP *under = create_bitmap(box.w, box.h);
    if (under)
        blit(picture, under, box.x, box.y, 0, 0, box.w, box.h);
    int result = run_dialog(dialog, focus);
    if (under) {
        blit(under, picture, 0, 0, box.x, box.y, box.w, box.h);
        destroy_bitmap(under);
    }
    return result;
}

void centre_on_window(DIALOG *dialog) {
    int x1, y1, x2, y2;
    dialog_extents(dialog, &x1, &y1, &x2, &y2);
    BITMAP *picture = gui_get_screen();
    int window_w = picture ? picture->w : WINDOW_W, window_h = picture ? picture->h : WINDOW_H;
    int left = (window_w - (x2 - x1)) / 2, top = (window_h - (y2 - y1)) / 2;
    int dx = (left > 0 ? left : 0) - x1, dy = (top > 0 ? top : 0) - y1;
    for (DIALOG *d = dialog; d->proc; d++) {
        d->x += dx;
        d->y += dy;
    }
}

void set_dialog_fg_bg(DIALOG *dialog, int fg, int bg) {
    for (DIALOG *d = dialog; d->proc; d++) {
        d->fg = fg;
        d->bg = bg;
    }
}

BITMAP *render_dialog_to_bitmap(DIALOG *dialog) {
    int x1, y1, x2, y2;
    dialog_extents(dialog, &x1, &y1, &x2, &y2);
    // The scratch covers the picture the dialogs draw on and at least the
    // dialog, which draws at its own coordinates.
    BITMAP *gui_picture = gui_get_screen();
    int scratch_w = gui_picture ? gui_picture->w : 0;
    int scratch_h = gui_picture ? gui_picture->h : 0;
    if (x2 > scratch_w)
        scratch_w = x2;
    if (y2 > scratch_h)
        scratch_h = y2;
    BITMAP *scratch = create_bitmap(scratch_w, scratch_h);
    if (!scratch)
        return NULL;
    BITMAP *picture = create_bitmap(x2 - x1, y2 - y1);
    if (!picture) {
        destroy_bitmap(scratch);
        return NULL;
    }
    clear_to_color(picture, 0);
    clear_to_color(scratch, 0);

    // The objects draw on the GUI screen, and Allegro acquires `screen`
    // around every drawing; both are the scratch meanwhile.
    BITMAP *screen_before = screen;
    BITMAP *gui_before = gui_get_screen();
    screen = scratch;
    gui_set_screen(scratch);
    DIALOG_PLAYER *player = start_dialog_player(dialog, 0);
    if (player) {
        // The player clips to the graphics mode; the scratch is drawn whole.
        set_clip_rect(scratch, 0, 0, scratch->w - 1, scratch->h - 1);
        // Drawn, not played: the menu bar would take a held button for a click.
        dialog_message(dialog, MSG_DRAW, 0, NULL);
        shutdown_dialog(player);
    }
    screen = screen_before;
    gui_set_screen(gui_before == screen ? NULL : gui_before);

    blit(scratch, picture, x1, y1, 0, 0, picture->w, picture->h);
    destroy_bitmap(scratch);
    return picture;
}
