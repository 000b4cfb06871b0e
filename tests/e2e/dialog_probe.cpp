// A small program with the editor's start-up, a menu bar, a help-like window
// and the file dialogs, for end-to-end tests of the dialog layer. It writes
// what happened, one line per event, to "probe.log" in its working directory.
//
// Left click in the top 22 rows, or Alt: the menu bar through run_dialog.
// F1: the window through run_dialog. F3 / F2: select_file in open / save
// mode, starting at the first argument. Esc with no dialog open: "esc".
// "tick" every few logic ticks and "dialog wait" every few waits of a dialog
// show that the program has gone on and seen its input so far: a test that
// something did not happen waits for the next one first.
#include <allegro.h>
#include <stdarg.h>
#include <stdio.h>

#include "app/frame_pacer.h"
#include "app/logic_clock.h"
#include "screen/view.h"
#include "app/start_up.h"
#include "screen/layout.h"
#include "screen/window_scale.h"
#include "screen/present.h"
#include "ui/dialog_pacing.h"
#include "ui/win95_theme.h"
#include "ui/dialog_runner.h"
#include "ui/file_filters.h"
#include "ui/file_select.h"

static FILE *probe_log;
static const char *start_path = NULL;

enum { BEAT = 6 }; // ticks or dialog waits between two progress lines

static void note(const char *format, ...) {
    va_list args;
    va_start(args, format);
    vfprintf(probe_log, format, args);
    va_end(args);
    fputc('\n', probe_log);
    fflush(probe_log);
}

static int mark_item(void) {
    note("item mark");
    return D_CLOSE;
}

static int about_item(void) {
    note("item about");
    return D_CLOSE;
}

static MENU file_items[] = {{(char *)"&Mark\tM", mark_item, NULL, 0, NULL},
                            {(char *)"", NULL, NULL, 0, NULL},
                            {(char *)"&Unused", mark_item, NULL, D_DISABLED, NULL},
                            {NULL, NULL, NULL, 0, NULL}};
static MENU help_items[] = {{(char *)"&About", about_item, NULL, 0, NULL},
                            {NULL, NULL, NULL, 0, NULL}};
static MENU bar_items[] = {{(char *)"&File", NULL, file_items, 0, NULL},
                           {(char *)"&Edit", NULL, file_items, D_DISABLED, NULL},
                           {(char *)"&Help", NULL, help_items, 0, NULL},
                           {NULL, NULL, NULL, 0, NULL}};

static DIALOG menu_dialog[] = {
    {w95_menu_proc, 0, 0, 408, 16, 0, 0, 0, 0, 0, 0, bar_items, NULL, NULL},
    {NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL}};

static char window_text[] = "A window run by the dialog runner. Esc or Okay closes it.";
static DIALOG window_dialog[] = {
    {w95_window_proc, 0, 0, 408, 440, 0, 0, 0, 0, 0, 0, (void *)"Probe Window", NULL, NULL},
    {w95_textbox_proc, 8, 32, 392, 364, 0, 0, 0, 0, 0, 0, window_text, NULL, NULL},
    {w95_button_proc, 8, 404, 392, 28, 0, 0, 13, D_EXIT, 0, 0, (void *)"Okay", NULL, NULL},
    {NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL}};

// Drawn as the editor draws: on its picture, which reaches the window.
static void draw_probe_screen(void) {
    clear_to_color(screen_bitmaps().back_buffer, makecol(0, 0, 0));
    BITMAP *bar = render_dialog_to_bitmap(menu_dialog);
    if (bar) {
        blit(bar, screen_bitmaps().back_buffer, 0, 0, 0, 0, bar->w, bar->h);
        destroy_bitmap(bar);
    }
    present_to_window();
}

static void after_dialog(const char *what) {
    int due = (int)(logic_clock_now() - logic_clock.ticks_done);
    note("%s closed esc=%d shift=%d due=%d", what, key[KEY_ESC] ? 1 : 0, key[KEY_LSHIFT] ? 1 : 0,
         due);
    draw_probe_screen();
}

static void run_menu(void) {
    note("menu open");
    clear_keybuf();
    run_dialog(menu_dialog, 0);
    after_dialog("menu");
}

static void choose_file(int save_mode) {
    const char *path =
        select_file(save_mode, start_path, "Choose a File", editor_filters().avatars);
    note("result %s", path ? path : "none");
    draw_probe_screen();
}

static void counted_dialog_wait(int ms) {
    static int waits = 0;
    pacer_wait(ms);
    if (++waits % BEAT == 0)
        note("dialog wait");
}

static void probe_tick(void) {
    static int ticks = 0;
    if (++ticks % BEAT == 0)
        note("tick");
    if (key[KEY_ESC]) {
        note("esc");
        key[KEY_ESC] = 0;
    }
    if (key[KEY_F1]) {
        key[KEY_F1] = 0;
        note("window open");
        set_dialog_fg_bg(window_dialog, gui_fg_color, gui_bg_color);
        centre_on_window(window_dialog);
        run_dialog(window_dialog, 0);
        after_dialog("window");
    }
    if (key[KEY_F3]) {
        key[KEY_F3] = 0;
        choose_file(0);
    }
    if (key[KEY_F2]) {
        key[KEY_F2] = 0;
        choose_file(1);
    }
    if (key[KEY_ALT] || key[KEY_ALTGR])
        run_menu();
    if ((mouse_b & 1) && pointer_y() <= 21)
        run_menu();
}

int main(int argc, char **argv) {
    if (argc > 1)
        start_path = argv[1];
    probe_log = fopen("probe.log", "w");
    if (!probe_log || !start_up(0))
        return 1;
    set_window_title("Dialog Probe");
    dialog_pacing.wait_ms = counted_dialog_wait;
    draw_probe_screen();
    note("ready");
    for (;;) {
        // Every due tick runs, as in the editor's main loop.
        while (logic_clock_now() - logic_clock.ticks_done > 0) {
            probe_tick();
            logic_clock.ticks_done++;
        }
        rest(2);
    }
}
END_OF_MAIN()
