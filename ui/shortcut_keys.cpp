#include "ui/shortcut_keys.h"

#include <allegro.h>

#include <atomic>

#include "document/history.h"
#include "editing/colours.h"
#include "ui/history_commands.h"
#include "editing/selection.h"
#include "editing/transforms.h"
#include "ui/clipboard_commands.h"
#include "ui/file_commands.h"
#include "ui/help_commands.h"
#include "ui/menus.h"
#include "screen/pixel_grid.h"

static int open_menu(void) {
    run_menu();
    return 1;
}

// New is on F4 as its menu label says. Ctrl+N, Ctrl+O and Ctrl+S are the
// desktop's keys for New, Open and Save; Ctrl with any other letter does what
// the letter alone does, and Ctrl+X and Ctrl+G nothing.
const Shortcut shortcuts[] = {
    {KEY_ESC, 0, CTRL_EITHER, SHORTCUT_ALWAYS, cmd_exit, 1},
    {KEY_F1, 0, CTRL_EITHER, SHORTCUT_ALWAYS, cmd_manual, 1},
    {KEY_F3, 0, CTRL_EITHER, SHORTCUT_ALWAYS, cmd_open, 1},
    {KEY_F4, 0, CTRL_EITHER, SHORTCUT_ALWAYS, cmd_new, 1},
    {KEY_F2, 0, CTRL_HELD, SHORTCUT_ALWAYS, cmd_save_as, 1},
    {KEY_F2, 0, CTRL_NOT_HELD, SHORTCUT_ALWAYS, cmd_save, 1},
    {KEY_F5, 0, CTRL_EITHER, SHORTCUT_ALWAYS, cmd_load_image, 1},
    {KEY_N, 0, CTRL_HELD, SHORTCUT_ALWAYS, cmd_new, 1},
    {KEY_O, 0, CTRL_HELD, SHORTCUT_ALWAYS, cmd_open, 1},
    {KEY_S, 0, CTRL_HELD, SHORTCUT_ALWAYS, cmd_save, 1},
    {KEY_ALT, KEY_ALTGR, CTRL_EITHER, SHORTCUT_ALWAYS, open_menu, 0},
    {MENU_STRIP_CLICK, 0, CTRL_EITHER, SHORTCUT_ALWAYS, open_menu, 0},

    {KEY_A, 0, CTRL_EITHER, SHORTCUT_CHAIN, shift_frame_left, 1},
    {KEY_D, 0, CTRL_EITHER, SHORTCUT_CHAIN, shift_frame_right, 1},
    {KEY_W, 0, CTRL_EITHER, SHORTCUT_CHAIN, shift_frame_up, 1},
    {KEY_S, 0, CTRL_NOT_HELD, SHORTCUT_CHAIN, shift_frame_down, 1},
    {KEY_Z, 0, CTRL_HELD, SHORTCUT_CHAIN, undo, 1},
    {KEY_Y, 0, CTRL_HELD, SHORTCUT_CHAIN, redo, 1},
    {KEY_C, 0, CTRL_HELD, SHORTCUT_CHAIN, cmd_copy, 1},
    {KEY_V, 0, CTRL_HELD, SHORTCUT_CHAIN, cmd_paste, 1},
    {KEY_H, 0, CTRL_EITHER, SHORTCUT_CHAIN, mirror_frame, 1},
    {KEY_V, 0, CTRL_EITHER, SHORTCUT_CHAIN, flip_frame, 1},
    {KEY_RIGHT, 0, CTRL_EITHER, SHORTCUT_CHAIN, turn_frame_clockwise, 1},
    {KEY_LEFT, 0, CTRL_EITHER, SHORTCUT_CHAIN, turn_frame_counter_clockwise, 1},
    {KEY_X, 0, CTRL_NOT_HELD, SHORTCUT_CHAIN, swap_colors, 1},
    {KEY_G, 0, CTRL_NOT_HELD, SHORTCUT_CHAIN, toggle_grid, 1},
};
const int shortcut_count = (int)(sizeof(shortcuts) / sizeof(shortcuts[0]));

static std::atomic<int> close_pressed{0};

void request_close(void) {
    close_pressed = 1;
}

void install_close_button(void) {
    set_close_button_callback(request_close);
}

static int matches(const Shortcut &s) {
    int ctrl = key[KEY_LCONTROL] || key[KEY_RCONTROL];
    if ((s.ctrl == CTRL_HELD && !ctrl) || (s.ctrl == CTRL_NOT_HELD && ctrl))
        return 0;
    if (s.key == MENU_STRIP_CLICK)
        return (mouse_b & 1) && mouse_y <= MENU_STRIP_LAST_Y;
    return key[s.key] || (s.alt_key && key[s.alt_key]);
}

static void run(const Shortcut &s) {
    s.command();
    if (s.clears_key)
        key[s.key] = 0;
}

void poll_shortcut_keys(void) {
    // The close button asks like Exit, on the main thread.
    if (close_pressed.exchange(0))
        cmd_exit();
    for (int i = 0; i < shortcut_count; i++) {
        if (shortcuts[i].group == SHORTCUT_ALWAYS && matches(shortcuts[i]))
            run(shortcuts[i]);
    }
    for (int i = 0; i < shortcut_count; i++) {
        if (shortcuts[i].group == SHORTCUT_CHAIN && matches(shortcuts[i])) {
            run(shortcuts[i]);
            break;
        }
    }
}
