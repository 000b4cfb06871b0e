#include "ui/help_commands.h"

#include <stdio.h>
#include <string.h>

#include "screen/layout.h"
#include "ui/win95_theme.h"
#include "ui/editor_screen.h"
#include "ui/dialog_runner.h"
#include "ui/key_list.h"
#include "ui/prompts.h"

const char *const HELP_FILE = "avatar_editor.txt";
char help_file_path[1024] = "avatar_editor.txt";

char help_text[HELP_TEXT_SIZE];
char help_window_text[HELP_WINDOW_TEXT_SIZE];

// The "Okay" button takes no focus: the text keeps it for the scrolling keys,
// Enter is the button's own key, and a click closes at once without first
// redrawing the long text as it loses the focus.
static int okay_button_proc(int msg, DIALOG *d, int c) {
    if (msg == MSG_WANTFOCUS)
        return D_O_K;
    return w95_button_proc(msg, d, c);
}

DIALOG help_dialog[] = {{w95_window_proc, 0, 0, WINDOW_W, WINDOW_H, 2, 23, 0, 0, 0, 0,
                         (void *)"Zarvo Avatar Editor Help", NULL, NULL},
                        {w95_textbox_proc, HELP_TEXT_X, HELP_TEXT_Y, HELP_TEXT_W, HELP_TEXT_H, 2,
                         23, 0, 0, 0, 0, help_window_text, NULL, NULL},
                        {okay_button_proc, HELP_TEXT_X, HELP_BUTTON_Y, HELP_TEXT_W, HELP_BUTTON_H,
                         2, 23, 13, D_EXIT, 0, 0, (void *)"Okay", NULL, NULL},
                        {NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL}};

void load_help_text(void) {
    memset(help_text, 0, sizeof(help_text));
    PACKFILE *f = pack_fopen(help_file_path, F_READ);
    long size = f ? (long)file_size_ex(help_file_path) : -1;
    long got = -1;
    if (f && size >= 0) {
        long want = size < HELP_TEXT_SIZE - 1 ? size : HELP_TEXT_SIZE - 1;
        got = pack_fread(help_text, want, f);
    }
    if (f)
        pack_fclose(f);
    if (got < 0) {
        snprintf(help_text, sizeof(help_text), "The help file \"%s\" could not be read.",
                 help_file_path);
        return;
    }
    help_text[got] = 0;
    // A text cut at the limit must not end inside a UTF-8 sequence.
    if (got == HELP_TEXT_SIZE - 1) {
        long end = got;
        while (end > 0 && (help_text[end - 1] & 0xC0) == 0x80)
            end--;
        if (end > 0 && (help_text[end - 1] & 0x80)) {
            unsigned char lead = (unsigned char)help_text[end - 1];
            long need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (got - (end - 1) < need)
                help_text[end - 1] = 0;
        }
    }
}

void compose_help_window_text(void) {
    load_help_text();
    size_t used = strlen(help_text);
    snprintf(help_window_text, sizeof(help_window_text), "%s%s\n", help_text,
             used && help_text[used - 1] != '\n' ? "\n" : "");
    used = strlen(help_window_text);
    write_key_list(help_window_text + used, sizeof(help_window_text) - used);
}

void space_help_lines(void) {
    // The editor's font with a taller line: its letters are drawn centred in it.
    static FONT spaced;
    spaced = *font;
    spaced.height = text_height(font) + HELP_LINE_GAP;
    help_dialog[HELP_TEXT_OBJECT].dp2 = &spaced;
}

int cmd_manual(void) {
    compose_help_window_text();
    space_help_lines();
    // The window behind the help shows the editor as it is now.
    render_editor_screen();
    set_dialog_fg_bg(help_dialog, gui_fg_color, gui_bg_color);
    // The text has the focus, so the arrows and Page Up and Down scroll it at once.
    run_dialog_box(help_dialog, HELP_TEXT_OBJECT);
    return 1;
}

// What the editor is and what it offers, one short line each.
static const char *const about_lines[] = {
    // The version is the build's: CMake's project version.
    "Zarvo Avatar Editor v" ZARVO_VERSION,
    "Draws the four faces of a player avatar.",
    "",
    "The palette marks the left and right colours;",
    "the line by the tool bar names the tool, the",
    "cell and the colour under the pointer.",
    "X swaps the colours, G shows a pixel grid.",
    "Shift keeps lines straight or at 45 degrees,",
    "rectangles square and ellipses round.",
    "Redo brings back every undone step.",
    "Ctrl+S saves, Ctrl+O opens, Ctrl+N is New.",
    "F1 shows the manual.",
};
enum { ABOUT_LINES = (int)(sizeof(about_lines) / sizeof(about_lines[0])) };

int cmd_about(void) {
    // A raised box like the alerts', with more lines than an alert holds.
    DIALOG box[ABOUT_LINES + 3];
    memset(box, 0, sizeof(box));
    int line_h = text_height(font) + 3, margin = 16;
    int text_w = 0;
    for (int i = 0; i < ABOUT_LINES; i++) {
        int w = text_length(font, about_lines[i]);
        text_w = w > text_w ? w : text_w;
    }
    int button_w = 64, button_h = text_height(font) + 12;
    int w = text_w + 2 * margin, h = margin + ABOUT_LINES * line_h + 12 + button_h + 12;
    box[0] = DIALOG{w95_shadow_box_proc, 0, 0, w, h, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL};
    for (int i = 0; i < ABOUT_LINES; i++)
        box[1 + i] = DIALOG{w95_ctext_proc,
                            margin,
                            margin + i * line_h,
                            text_w,
                            line_h,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            (void *)about_lines[i],
                            NULL,
                            NULL};
    box[1 + ABOUT_LINES] = DIALOG{w95_button_proc,
                                  (w - button_w) / 2,
                                  h - 12 - button_h,
                                  button_w,
                                  button_h,
                                  0,
                                  0,
                                  13,
                                  D_EXIT,
                                  0,
                                  0,
                                  (void *)"OK",
                                  NULL,
                                  NULL};
    set_dialog_fg_bg(box, gui_fg_color, gui_bg_color);
    run_dialog_box(box, 1 + ABOUT_LINES);
    return 1;
}
