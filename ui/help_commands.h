// The Help menu: the manual window showing "avatar_editor.txt", and About.
#pragma once

#include <allegro.h>

enum { HELP_TEXT_SIZE = 8192, HELP_WINDOW_TEXT_SIZE = 16384 };

extern const char *const HELP_FILE;
// Where the help text is read: the file start-up found, HELP_FILE in the
// working directory until then.
extern char help_file_path[1024];
extern char help_text[HELP_TEXT_SIZE];
// What the help window shows: the help text, then the lists of keys and menus.
extern char help_window_text[HELP_WINDOW_TEXT_SIZE];
// The window, its text (HELP_TEXT_OBJECT) and its "Okay" button.
extern DIALOG help_dialog[];
enum { HELP_TEXT_OBJECT = 1 };

// Reads the help file into help_text: at most 4095 bytes, always ended by a
// zero byte; a line saying it could not be read when it cannot.
void load_help_text(void);
// Reads the help text again and writes help_window_text.
void compose_help_window_text(void);

// The pixels between the help text's lines, so that a line's descenders
// keep clear of the next line's letters.
enum { HELP_LINE_GAP = 3 };
// Lays the help text out in the editor's font with HELP_LINE_GAP between its
// lines; cmd_manual does it before the window shows.
void space_help_lines(void);

int cmd_manual(void);
int cmd_about(void);
