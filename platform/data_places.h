// How this system's programs find their data and name places to the user.
#pragma once

// 1 where programs are installed as <prefix>/bin with their data in
// <prefix>/share; 0 where the data lies beside the program.
int has_share_folders(void);

// Rewrites a path in the system's own form (Windows' backslashes).
void to_system_path_form(char *path);

// Tells the user why the program cannot start, as the system's error
// message: a box with the error sign where the system has one.
void show_start_error(const char *text);
