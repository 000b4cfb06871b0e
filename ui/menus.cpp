#include "ui/menus.h"

#include "state/session.h"
#include "document/history.h"
#include "editing/colours.h"
#include "ui/history_commands.h"
#include "editing/selection.h"
#include "editing/transforms.h"
#include "screen/pixel_grid.h"
#include "ui/win95_theme.h"
#include "ui/clipboard_commands.h"
#include "ui/dialog_runner.h"
#include "ui/file_commands.h"
#include "ui/help_commands.h"

// Allegro's MENU callbacks take no arguments and return int, like the commands.
MENU file_menu[] = {{(char *)"&New\tF4, Ctrl+N", cmd_new, NULL, 0, NULL},
                    {(char *)"&Open\tF3, Ctrl+O", cmd_open, NULL, 0, NULL},
                    {(char *)"&Save\tF2, Ctrl+S", cmd_save, NULL, D_DISABLED, NULL},
                    {(char *)"Save &As\tCtrl+F2", cmd_save_as, NULL, D_DISABLED, NULL},
                    {(char *)"", NULL, NULL, 0, NULL},
                    {(char *)"Load &Image\tF5", cmd_load_image, NULL, D_DISABLED, NULL},
                    {(char *)"", NULL, NULL, 0, NULL},
                    {(char *)"E&xit\tEsc", cmd_exit, NULL, 0, NULL},
                    {NULL, NULL, NULL, 0, NULL}};

MENU edit_menu[] = {{(char *)"&Undo\tCtrl+Z", undo, NULL, D_DISABLED, NULL},
                    {(char *)"&Redo\tCtrl+Y", redo, NULL, D_DISABLED, NULL},
                    {(char *)"", NULL, NULL, 0, NULL},
                    {(char *)"&Copy\tCtrl+C", cmd_copy, NULL, 0, NULL},
                    {(char *)"&Paste\tCtrl+V", cmd_paste, NULL, 0, NULL},
                    {(char *)"", NULL, NULL, 0, NULL},
                    {(char *)"S&wap Colours\tX", swap_colors, NULL, 0, NULL},
                    {(char *)"&Grid\tG", toggle_grid, NULL, 0, NULL},
                    {NULL, NULL, NULL, 0, NULL}};

MENU turn_menu[] = {
    {(char *)"&Clockwise\tRight", turn_frame_clockwise, NULL, 0, NULL},
    {(char *)"&Counter-Clockwise\tLeft", turn_frame_counter_clockwise, NULL, 0, NULL},
    {NULL, NULL, NULL, 0, NULL}};

MENU shift_menu[] = {{(char *)"&Left\tA", shift_frame_left, NULL, 0, NULL},
                     {(char *)"&Right\tD", shift_frame_right, NULL, 0, NULL},
                     {(char *)"&Up\tW", shift_frame_up, NULL, 0, NULL},
                     {(char *)"&Down\tS", shift_frame_down, NULL, 0, NULL},
                     {NULL, NULL, NULL, 0, NULL}};

MENU image_menu[] = {{(char *)"&Mirror\tH", mirror_frame, NULL, 0, NULL},
                     {(char *)"&Flip\tV", flip_frame, NULL, 0, NULL},
                     {(char *)"", NULL, NULL, 0, NULL},
                     {(char *)"&Turn", NULL, turn_menu, 0, NULL},
                     {(char *)"&Shift", NULL, shift_menu, 0, NULL},
                     {NULL, NULL, NULL, 0, NULL}};

MENU help_menu[] = {{(char *)"&Manual\tF1", cmd_manual, NULL, 0, NULL},
                    {(char *)"", NULL, NULL, 0, NULL},
                    {(char *)"&About", cmd_about, NULL, 0, NULL},
                    {NULL, NULL, NULL, 0, NULL}};

MENU menu_bar[] = {{(char *)"&File", NULL, file_menu, 0, NULL},
                   {(char *)"&Edit", NULL, edit_menu, D_DISABLED, NULL},
                   {(char *)"&Image", NULL, image_menu, D_DISABLED, NULL},
                   {(char *)"&Help", NULL, help_menu, 0, NULL},
                   {NULL, NULL, NULL, 0, NULL}};

DIALOG main_menu_dialog[] = {{w95_menu_proc, 0, 0, 408, 16, 0, 0, 0, 0, 0, 0, menu_bar, NULL, NULL},
                             {NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL}};

static int enabled_if(int condition) {
    return condition ? 0 : D_DISABLED;
}

void refresh_menus(void) {
    int open = enabled_if(session.avatar != NULL);
    file_menu[2].flags = open; // Save
    file_menu[3].flags = open; // Save As
    file_menu[5].flags = open; // Load Image
    menu_bar[1].flags = open;  // Edit
    menu_bar[2].flags = open;  // Image
    edit_menu[0].flags = enabled_if(session.undo_count > 0);
    edit_menu[1].flags = enabled_if(session.redo_available);
    edit_menu[3].flags = enabled_if(session.selection_state != SEL_NONE);
    edit_menu[4].flags = enabled_if(paste_available());
    edit_menu[7].flags = session.show_grid ? D_SELECTED : 0; // Grid, ticked while shown

    if (session.menu_bar_image)
        destroy_bitmap(session.menu_bar_image);
    session.menu_bar_image = render_dialog_to_bitmap(main_menu_dialog);
}

void run_menu(void) {
    clear_keybuf();
    refresh_menus();
    run_dialog(main_menu_dialog, 0);
}
