/*
 * Lists the editor's menu items and keys as rows of one constant array and hands it out as
 * editor_commands. The small functions ahead of the array say whether a row is offered; rows hold
 * pointers to them, so command_enabled asks afresh each time and no answer is kept here. A row
 * with a submenu opens the menu whose items carry that number in their menu field. A condition
 * covers its own row alone, not the rows beneath a title. Two rows may share a key if their
 * modifiers differ, as Ctrl+V pastes and V flips.
 */
#include "ui/command_table.h"

#include <allegro.h>

#include "document/document.h"
#include "screen/view.h"
#include "document/avatar.h"
#include "document/history.h"
#include "editing/colours.h"
#include "editing/editing_state.h"
#include "editing/face_and_tool.h"
#include "editing/replace_colour.h"
#include "editing/selection.h"
#include "editing/stroke_transforms.h"
#include "editing/transforms.h"
#include "ui/clipboard_commands.h"
#include "ui/export_commands.h"
#include "ui/file_commands.h"
#include "ui/help_commands.h"
#include "ui/history_commands.h"
#include "ui/menus.h"
#include "ui/remembered_settings.h"
#include "ui/tracing_commands.h"
#include "ui/view_commands.h"

namespace {

// When a command is offered.
int avatar_open(void) {
    // Used by the Edit and Image titles and again by single rows such as "save". The repetition is
    // needed because command_enabled looks at one row and not at the title above it: with no
    // avatar open, Ctrl+S has to be refused although no menu was involved. The document is looked
    // up on each call, so the answer follows an avatar being opened without anything here being
    // told.
    return the_document().avatar != NULL;
}
// Gives only yes or no: one step and a hundred steps both return 1. As the condition of the "undo"
// row it greys the item and also stops run_command, so undo is not called through that row, by
// menu or by Ctrl+Z, while there is nothing to take back.
int undo_step_exists(void) {
    return undo_steps() > 0;
}
// Kept apart from the test for undo because both can hold at once, in the middle of the history,
// and each row must be greyed by its own count. Once the next change drops the undone steps,
// redo_steps() is 0 and the row is refused again.
int redo_step_exists(void) {
    return redo_steps() > 0;
}
// The editor's own copy, or a newer one of another program's.
int paste_offered(void) {
    // Both halves are needed: paste_available looks only at the clipboards and can be 1 with no
    // avatar open, when cmd_paste would do nothing. The avatar is asked for first, so without one
    // the clipboards are not looked at. A 1 does not promise a picture: another program may have
    // put something else on the system's clipboard, and then cmd_paste reports that it holds none.
    return the_document().avatar && paste_available();
}
// Condition of the "recent" row, which opens MENU_RECENT. That menu has a single row, "recent
// avatar", whose items are made from recent_avatar_items while the editor runs, so an empty list
// would open a menu with nothing to choose. The "recent avatar" row has no condition of its own
// and relies on this one to keep its menu shut.
int recent_avatars_listed(void) {
    return recent_avatar_count() > 0;
}

// Builds a row that differs from a default Command only in its menu. The label stays "", which is
// what marks a separator, and with no keys and no function to run, command_key_text gives an empty
// text for it and run_command calls nothing. Its name stays "" too, so a row that has to be found
// by find_command needs a name of its own. The place of the call among the rows decides where the
// line appears: the one after "save as" parts it from "load image".
constexpr Command separator(int menu) {
    Command c;
    // Without this the row would keep NO_MENU, the mark of a command reached by keys only, and
    // would belong to no menu.
    c.menu = menu;
    return c;
}

// Builds one row of the Window Size menu, so that the four sizes cannot drift apart in the
// functions they use. The scale ends up in arg, which does three jobs: command_enabled passes it
// to window_size_fits, command_ticked compares it with window_size_shown(), and it is the value
// meant for set_window_size. The name and label are kept as pointers, so they must last as long as
// the table; the calls below pass string literals, which do.
constexpr Command window_size(int scale, const char *name, const char *label) {
    Command c;
    c.name = name;
    c.menu = MENU_WINDOW_SIZE;
    c.label = label;
    // One of several, not a toggle: when window_size_shown() returns 2, the row with arg 2 is
    // ticked and those with 1, 3 and 4 are not. A value that matches no row leaves all four
    // without a tick.
    c.choice = window_size_shown;
    // Sizes that do not fit the screen are shown greyed.
    c.enabled_with = window_size_fits;
    // Set as run_with because the scale has to reach the function. run must stay empty here:
    // run_command tries it first, and with both set this one would not be called.
    c.run_with = set_window_size;
    // Left at its default of 0, arg would make command_enabled and command_ticked ask the same
    // question for all four rows.
    c.arg = scale;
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
    {.name = "view", .menu = MENU_BAR, .label = "&View", .submenu = MENU_VIEW},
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
    {.name = "recent",
     .menu = MENU_FILE,
     .label = "&Recent",
     .enabled = recent_avatars_listed,
     .submenu = MENU_RECENT},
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
    {.name = "replace colour",
     .menu = MENU_EDIT,
     .label = "R&eplace Colour",
     .enabled = avatar_open,
     .submenu = MENU_REPLACE},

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

    {.name = "grid",
     .menu = MENU_VIEW,
     .label = "&Grid",
     .keys = {plain_key(KEY_G)},
     .ticked = grid_shown,
     .run = toggle_grid,
     .help = "Show or hide the grid between the canvas pixels"},
    separator(MENU_VIEW),
    {.name = "window size",
     .menu = MENU_VIEW,
     .label = "Window &Size",
     .submenu = MENU_WINDOW_SIZE},
    {.name = "larger window",
     .menu = MENU_VIEW,
     .label = "&Larger Window",
     .keys = {ctrl_key(KEY_EQUALS)},
     .run = enlarge_window,
     .help = "A larger window (up to four times the editor's size, while the "
             "screen has room)"},
    {.name = "smaller window",
     .menu = MENU_VIEW,
     .label = "S&maller Window",
     .keys = {ctrl_key(KEY_MINUS)},
     .run = reduce_window,
     .help = "A smaller window (down to the editor's own size)"},

    separator(MENU_VIEW),
    {.name = "onion skin",
     .menu = MENU_VIEW,
     .label = "&Onion Skin",
     .ticked = onion_skin_shown,
     .submenu = MENU_ONION_SKIN},
    {.name = "mirror drawing",
     .menu = MENU_VIEW,
     .label = "Mirror &Drawing",
     .keys = {plain_key(KEY_Y)},
     .ticked = mirror_drawing_on,
     .run = toggle_mirror_drawing,
     .help = "Mirror drawing: every stroke is also drawn mirrored about the centre line"},
    separator(MENU_VIEW),
    {.name = "tracing picture",
     .menu = MENU_VIEW,
     .label = "&Tracing Picture...",
     .enabled = avatar_open,
     .run = cmd_tracing_picture},
    {.name = "remove tracing picture",
     .menu = MENU_VIEW,
     .label = "&Remove Tracing Picture",
     .enabled = tracing_picture_shown,
     .run = cmd_remove_tracing_picture},

    // "1×" to "4×": the window that many times the editor's own size.
    window_size(1, "window size 1", "&1\xC3\x97"),
    window_size(2, "window size 2", "&2\xC3\x97"),
    window_size(3, "window size 3", "&3\xC3\x97"),
    window_size(4, "window size 4", "&4\xC3\x97"),

    // The avatars opened or saved last, the newest first.
    {.name = "recent avatar",
     .menu = MENU_RECENT,
     .run_with = cmd_open_recent,
     .items = &recent_avatar_items},

    {.name = "replace colour in face",
     .menu = MENU_REPLACE,
     .label = "In &This Face",
     .enabled = avatar_open,
     .run = replace_colour_in_face},
    {.name = "replace colour in all faces",
     .menu = MENU_REPLACE,
     .label = "In &All Four Faces",
     .enabled = avatar_open,
     .run = replace_colour_in_all_faces},

    {.name = "show ghost",
     .menu = MENU_ONION_SKIN,
     .label = "&Show Ghost",
     .keys = {plain_key(KEY_O)},
     .ticked = onion_skin_shown,
     .run = toggle_onion_skin,
     .help = "Onion skin: show or hide a faint ghost of another face"},
    separator(MENU_ONION_SKIN),
    {.name = "ghost normal",
     .menu = MENU_ONION_SKIN,
     .label = "&Normal",
     .choice = ghost_face_shown,
     .run_with = choose_ghost_face,
     .arg = 0},
    {.name = "ghost happy",
     .menu = MENU_ONION_SKIN,
     .label = "&Happy",
     .choice = ghost_face_shown,
     .run_with = choose_ghost_face,
     .arg = 1},
    {.name = "ghost pain",
     .menu = MENU_ONION_SKIN,
     .label = "&Pain",
     .choice = ghost_face_shown,
     .run_with = choose_ghost_face,
     .arg = 2},
    {.name = "ghost upset",
     .menu = MENU_ONION_SKIN,
     .label = "&Upset",
     .choice = ghost_face_shown,
     .run_with = choose_ghost_face,
     .arg = 3},
    separator(MENU_ONION_SKIN),
    {.name = "ghost automatic",
     .menu = MENU_ONION_SKIN,
     .label = "&Automatic",
     .choice = ghost_face_chosen,
     .run_with = choose_ghost_face,
     .arg = GHOST_AUTOMATIC},

    {.name = "manual",
     .menu = MENU_HELP,
     .label = "&Manual",
     .keys = {any_ctrl_key(KEY_F1)},
     .run = cmd_manual,
     .help = "Manual (this text)"},
    separator(MENU_HELP),
    {.name = "about", .menu = MENU_HELP, .label = "&About", .run = cmd_about},

    // Faces and tools: keys only; the frame strip and the tool bar show them.
    {.name = "normal face",
     .keys = {plain_key(KEY_1)},
     .run_with = show_face_command,
     .arg = 0,
     .help = "Show the Normal face"},
    {.name = "happy face",
     .keys = {plain_key(KEY_2)},
     .run_with = show_face_command,
     .arg = 1,
     .help = "Show the Happy face"},
    {.name = "pain face",
     .keys = {plain_key(KEY_3)},
     .run_with = show_face_command,
     .arg = 2,
     .help = "Show the Pain face"},
    {.name = "upset face",
     .keys = {plain_key(KEY_4)},
     .run_with = show_face_command,
     .arg = 3,
     .help = "Show the Upset face"},
    {.name = "previous face",
     .keys = {plain_key(KEY_PGUP)},
     .run = show_previous_face,
     .help = "Show the previous face"},
    {.name = "next face",
     .keys = {plain_key(KEY_PGDN)},
     .run = show_next_face,
     .help = "Show the next face"},
    {.name = "pencil",
     .keys = {plain_key(KEY_P)},
     .run_with = choose_tool_command,
     .arg = TOOL_PENCIL,
     .help = "Pencil tool"},
    {.name = "line",
     .keys = {plain_key(KEY_L)},
     .run_with = choose_tool_command,
     .arg = TOOL_LINE,
     .help = "Line tool"},
    {.name = "fill",
     .keys = {plain_key(KEY_F)},
     .run_with = choose_tool_command,
     .arg = TOOL_FILL,
     .help = "Fill tool"},
    {.name = "rectangle",
     .keys = {plain_key(KEY_R)},
     .run_with = choose_tool_command,
     .arg = TOOL_RECT,
     .help = "Rectangle tool"},
    {.name = "filled rectangle",
     .keys = {shift_key(KEY_R)},
     .run_with = choose_tool_command,
     .arg = TOOL_RECT_FILL,
     .help = "Filled rectangle tool"},
    {.name = "clear",
     .keys = {plain_key(KEY_C)},
     .run_with = choose_tool_command,
     .arg = TOOL_CLEAR,
     .help = "Clear tool"},
    {.name = "ellipse",
     .keys = {plain_key(KEY_E)},
     .run_with = choose_tool_command,
     .arg = TOOL_ELLIPSE,
     .help = "Ellipse tool"},
    {.name = "filled ellipse",
     .keys = {shift_key(KEY_E)},
     .run_with = choose_tool_command,
     .arg = TOOL_ELLIPSE_FILL,
     .help = "Filled ellipse tool"},
    {.name = "select",
     .keys = {plain_key(KEY_M)},
     .run_with = choose_tool_command,
     .arg = TOOL_SELECT,
     .help = "Select tool"},

    {.name = "menu bar",
     .keys = {any_ctrl_key(KEY_ALT), any_ctrl_key(KEY_ALTGR)},
     .run = open_menu_bar,
     .help = "Opens the menu bar"},
};

} // namespace

// The row count has to be worked out here, where rows is still an array: CommandTable keeps just a
// pointer to the first row, from which the length cannot be had. It follows by itself when a row
// is added. EDITOR_MENU_COUNT stands last in its enum, which starts at 0 with the bar and ends
// with MENU_RECENT at 11, so it comes to 12 and menus run from 0 to 11. A new menu must go before
// it, or its number would fall outside that range. The table takes effect once it is given to
// use_command_table.
const CommandTable editor_commands = {rows, (int)(sizeof(rows) / sizeof(rows[0])),
                                      EDITOR_MENU_COUNT};
