#include "ui/command_table.h"

#include <allegro.h>

#include "state/session.h"
#include "editing/colours.h"
#include "editing/selection.h"
#include "editing/transforms.h"
#include "ui/clipboard_commands.h"
#include "ui/export_commands.h"
#include "ui/file_commands.h"
#include "ui/help_commands.h"
#include "ui/history_commands.h"
#include "ui/menus.h"
#include "ui/view_commands.h"

namespace {

// When a command is offered.
int avatar_open(void) {
    return session.avatar != NULL;
}
int undo_step_exists(void) {
    return session.undo_count > 0;
}
int redo_step_exists(void) {
    return session.redo_available;
}
int selection_exists(void) {
    return session.selection_state != SEL_NONE;
}
// The editor's own copy, or a newer one of another program's.
int paste_offered(void) {
    return session.avatar && paste_available();
}

constexpr Command separator(int menu) {
    Command c;
    c.menu = menu;
    return c;
}

// Menu order is row order. Letters and arrows say whether Ctrl is down, so
// that Ctrl with a letter is never the plain letter's command.
const Command rows[] = {
    {.name = "file", .menu = MENU_BAR, .label = "&File", .submenu = MENU_FILE},
    {.name = "edit",
     .menu = MENU_BAR,
     .label = "&Edit",
     .enabled = avatar_open,
     .submenu = MENU_EDIT},
    {.name = "image",
     .menu = MENU_BAR,
     .label = "&Image",
     .enabled = avatar_open,
     .submenu = MENU_IMAGE},
    {.name = "help", .menu = MENU_BAR, .label = "&Help", .submenu = MENU_HELP},

    {.name = "new",
     .menu = MENU_FILE,
     .label = "&New",
     .keys = {any_ctrl_key(KEY_F4), ctrl_key(KEY_N)},
     .run = cmd_new},
    {.name = "open",
     .menu = MENU_FILE,
     .label = "&Open",
     .keys = {any_ctrl_key(KEY_F3), ctrl_key(KEY_O)},
     .run = cmd_open},
    {.name = "save",
     .menu = MENU_FILE,
     .label = "&Save",
     .keys = {plain_key(KEY_F2), ctrl_key(KEY_S)},
     .enabled = avatar_open,
     .run = cmd_save},
    {.name = "save as",
     .menu = MENU_FILE,
     .label = "Save &As",
     .keys = {ctrl_key(KEY_F2)},
     .enabled = avatar_open,
     .run = cmd_save_as},
    separator(MENU_FILE),
    {.name = "load image",
     .menu = MENU_FILE,
     .label = "Load &Image",
     .keys = {any_ctrl_key(KEY_F5)},
     .enabled = avatar_open,
     .run = cmd_load_image},
    {.name = "export png",
     .menu = MENU_FILE,
     .label = "&Export PNG...",
     .keys = {ctrl_key(KEY_E)},
     .enabled = avatar_open,
     .run = cmd_export_png,
     .help = "Export the avatar or the face shown as a PNG picture, enlarged"},
    separator(MENU_FILE),
    {.name = "exit",
     .menu = MENU_FILE,
     .label = "E&xit",
     .keys = {any_ctrl_key(KEY_ESC)},
     .run = cmd_exit},

    {.name = "undo",
     .menu = MENU_EDIT,
     .label = "&Undo",
     .keys = {ctrl_key(KEY_Z)},
     .enabled = undo_step_exists,
     .run = undo,
     .help = "Undo (up to a hundred steps)"},
    {.name = "redo",
     .menu = MENU_EDIT,
     .label = "&Redo",
     .keys = {ctrl_key(KEY_Y)},
     .enabled = redo_step_exists,
     .run = redo,
     .help = "Redo: every undone step comes back, until the next change"},
    separator(MENU_EDIT),
    {.name = "copy",
     .menu = MENU_EDIT,
     .label = "&Copy",
     .keys = {ctrl_key(KEY_C)},
     .enabled = selection_exists,
     .run = cmd_copy,
     .help = "Copy the selection (Select tool), also for other programs"},
    {.name = "paste",
     .menu = MENU_EDIT,
     .label = "&Paste",
     .keys = {ctrl_key(KEY_V)},
     .enabled = paste_offered,
     .run = cmd_paste,
     .help = "Paste at the top left corner; drag it with the Select tool. A picture "
             "copied in another program since comes in at its own size, shrunk to fit"},
    {.name = "select all",
     .menu = MENU_EDIT,
     .label = "Select &All",
     .keys = {ctrl_key(KEY_A)},
     .enabled = avatar_open,
     .run = select_all,
     .help = "Select the whole face with the Select tool"},
    {.name = "deselect",
     .menu = MENU_EDIT,
     .label = "&Deselect",
     .keys = {ctrl_key(KEY_D)},
     .enabled = selection_exists,
     .run = deselect,
     .help = "Let go of the selection"},
    separator(MENU_EDIT),
    {.name = "swap colours",
     .menu = MENU_EDIT,
     .label = "S&wap Colours",
     .keys = {plain_key(KEY_X)},
     .run = swap_colors,
     .help = "Swap the left and right colours"},
    {.name = "grid",
     .menu = MENU_EDIT,
     .label = "&Grid",
     .keys = {plain_key(KEY_G)},
     .ticked = grid_shown,
     .run = toggle_grid,
     .help = "Show or hide the grid between the canvas pixels"},

    {.name = "mirror",
     .menu = MENU_IMAGE,
     .label = "&Mirror",
     .keys = {plain_key(KEY_H)},
     .enabled = avatar_open,
     .run = mirror_frame,
     .help = "Mirror the face left to right"},
    {.name = "flip",
     .menu = MENU_IMAGE,
     .label = "&Flip",
     .keys = {plain_key(KEY_V)},
     .enabled = avatar_open,
     .run = flip_frame,
     .help = "Flip the face upside down"},
    separator(MENU_IMAGE),
    {.name = "turn", .menu = MENU_IMAGE, .label = "&Turn", .submenu = MENU_TURN},
    {.name = "shift", .menu = MENU_IMAGE, .label = "&Shift", .submenu = MENU_SHIFT},

    {.name = "turn clockwise",
     .menu = MENU_TURN,
     .label = "&Clockwise",
     .keys = {plain_key(KEY_RIGHT)},
     .enabled = avatar_open,
     .run = turn_frame_clockwise,
     .help = "Turn the face a quarter turn clockwise"},
    {.name = "turn counter-clockwise",
     .menu = MENU_TURN,
     .label = "C&ounter-Clockwise",
     .keys = {plain_key(KEY_LEFT)},
     .enabled = avatar_open,
     .run = turn_frame_counter_clockwise,
     .help = "Turn the face a quarter turn counter-clockwise"},

    {.name = "shift left",
     .menu = MENU_SHIFT,
     .label = "&Left",
     .keys = {plain_key(KEY_A)},
     .enabled = avatar_open,
     .run = shift_frame_left,
     .help = "Shift the face left (pixels wrap around)"},
    {.name = "shift right",
     .menu = MENU_SHIFT,
     .label = "&Right",
     .keys = {plain_key(KEY_D)},
     .enabled = avatar_open,
     .run = shift_frame_right,
     .help = "Shift the face right (pixels wrap around)"},
    {.name = "shift up",
     .menu = MENU_SHIFT,
     .label = "&Up",
     .keys = {plain_key(KEY_W)},
     .enabled = avatar_open,
     .run = shift_frame_up,
     .help = "Shift the face up (pixels wrap around)"},
    {.name = "shift down",
     .menu = MENU_SHIFT,
     .label = "&Down",
     .keys = {plain_key(KEY_S)},
     .enabled = avatar_open,
     .run = shift_frame_down,
     .help = "Shift the face down (pixels wrap around)"},

    {.name = "manual",
     .menu = MENU_HELP,
     .label = "&Manual",
     .keys = {any_ctrl_key(KEY_F1)},
     .run = cmd_manual,
     .help = "Manual (this text)"},
    separator(MENU_HELP),
    {.name = "about", .menu = MENU_HELP, .label = "&About", .run = cmd_about},

    {.name = "menu bar",
     .keys = {any_ctrl_key(KEY_ALT), any_ctrl_key(KEY_ALTGR)},
     .run = open_menu_bar,
     .help = "Opens the menu bar"},
};

} // namespace

const CommandTable editor_commands = {rows, (int)(sizeof(rows) / sizeof(rows[0])),
                                      EDITOR_MENU_COUNT};
