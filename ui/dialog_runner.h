// Modal dialogs: the runner, the GUI hooks and drawing a dialog into a picture.
#pragma once

#include <allegro.h>

void install_gui_hooks(void);
int tall_edit_proc(int msg, DIALOG *d, int c);
int run_dialog(DIALOG *dialog, int focus);
BITMAP *render_dialog_to_bitmap(DIALOG *dialog);
int dialog_width(DIALOG *dialog);
int dialog_height(DIALOG *dialog);
void set_dialog_fg_bg(DIALOG *dialog, int fg, int bg);
