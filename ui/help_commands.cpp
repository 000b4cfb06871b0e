#include "ui/help_commands.h"

#include <stdio.h>
#include <string.h>

#include "ui/win95_theme.h"
#include "screen/render_screen.h"
#include "ui/dialog_runner.h"
#include "ui/prompts.h"

const char *const HELP_FILE = "avatar_editor.txt";
char help_file_path[1024] = "avatar_editor.txt";

char help_text[HELP_TEXT_SIZE];

DIALOG help_dialog[] = {
    {w95_window_proc, 0, 0, 408, 440, 2, 23, 0, 0, 0, 0, (void *)"Zarvo Avatar Editor Help", NULL,
     NULL},
    {w95_textbox_proc, 8, 32, 392, 364, 2, 23, 0, 0, 0, 0, help_text, NULL, NULL},
    {w95_button_proc, 8, 404, 392, 28, 2, 23, 13, D_EXIT, 0, 0, (void *)"Okay", NULL, NULL},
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

int cmd_manual(void) {
    load_help_text();
    // The window behind the help shows the editor as it is now.
    render_screen();
    set_dialog_fg_bg(help_dialog, gui_fg_color, gui_bg_color);
    centre_dialog(help_dialog);
    run_dialog(help_dialog, 0);
    return 1;
}

int cmd_about(void) {
    prompt_hooks.alert("Zarvo Avatar Editor v1.2", NULL, "Draws the four faces of a player avatar.",
                       "OK", NULL, 0, 0);
    return 1;
}
