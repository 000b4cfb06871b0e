// Modal dialogs: the runner, the GUI hooks and drawing a dialog into a picture.
#pragma once

#include <allegro.h>

// What keeps the menu bar dialog open between updates: 0 nothing, 1 a menu
// shortcut letter was typed, 2 the left button is down. 0 between dialogs.
enum { MENU_HOLD_NONE = 0, MENU_HOLD_LETTER = 1, MENU_HOLD_BUTTON = 2 };
extern int menu_hold;

// 1 while tall_edit_proc has enlarged a field; only one field at a time.
extern int edit_grown;

// Themes the dialogs Allegro builds itself (alerts, the file selector),
// starts the theme and takes Allegro's GUI colours from it. Once, after the
// graphics mode and the palette are set.
void install_gui_hooks(void);

// The themed edit field, 3 pixels taller above and below while its dialog runs.
int tall_edit_proc(int msg, DIALOG *d, int c);

// How modal loops give up the processor between updates, and what follows a
// dialog: the program puts the frame pacer's millisecond wait and the logic
// clock's resync here at start-up. Unset, the loops run on without waiting.
struct DialogPacing {
    void (*wait_ms)(int ms);
    void (*after_dialog)(void);
};
extern DialogPacing dialog_pacing;
// Waits about ms milliseconds through dialog_pacing.
void dialog_wait(int ms);

// Runs a dialog modally; the result of shutdown_dialog, or 0 with the
// message "no player!" when no player could be made. Afterwards no key the
// dialog saw is left down (modifiers aside) and the logic clock has skipped
// the time it was open.
int run_dialog(DIALOG *dialog, int focus);

// Forgets every key a dialog saw: each key state is cleared but the
// modifiers', so a Shift or Ctrl held through the dialog is still seen held.
void release_dialog_keys(void);

// 1 when the dialog is the menu bar: one object with the theme's menu procedure.
int is_menu_bar_dialog(const DIALOG *dialog);

// The menu bar's rules after an update: AltGr stands in for Alt with the
// menu letters, a typed letter or a held left button keeps the bar open.
// 1 when the bar should close now.
int apply_menu_bar_rules(DIALOG_PLAYER *player);

// The dialog drawn off screen into a new picture of its size, or none.
BITMAP *render_dialog_to_bitmap(DIALOG *dialog);

// Extents of the objects; the dialog must have at least one.
int dialog_width(DIALOG *dialog);
int dialog_height(DIALOG *dialog);

void set_dialog_fg_bg(DIALOG *dialog, int fg, int bg);
