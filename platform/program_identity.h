// Which of the editor's programs is running and what it calls itself. On
// Windows the editor comes as a window program and a console twin that only
// answers on the console; elsewhere one program does both.
#pragma once

// The name the program calls itself by in its usage and messages: its own
// file's name, without the system's program extension.
const char *program_name(void);

// 1 when this program opens no window: the console twin, which runs only
// the batch forms of the command line.
int program_has_no_window(void);

// The file of the program that opens the editor's window, as the user
// starts it.
const char *window_program_file(void);
