// The file commands: New, Open, Save, Save As, Load Image and Exit. Each
// takes nothing and returns 1, so it serves as a menu item and a shortcut.
#pragma once

int cmd_new(void);
int cmd_open(void);
int cmd_save(void);
int cmd_save_as(void);
int cmd_load_image(void);
int cmd_exit(void);
// The window's close button and Alt+F4: the editor closes without a question
// unless there are unsaved changes, when it asks what to do with them.
int close_window(void);
// 1 once Exit or the window's close button has been answered so that the
// editor ends.
int quit_requested(void);
void set_quit_requested(int quit);
// Opens entry i of the Recent list; one no longer there is told and taken
// off the list.
int cmd_open_recent(int i);

// Brings the picture at path into the current frame as Load Image does
// once a file is chosen, with the fit, dithering and matching Load Image
// accepted last and without asking; into a new avatar when none is open;
// tells when it cannot be read.
int load_image_file(const char *path);

// Opens the avatar file at path as Open does once a file is chosen: asks
// about unsaved changes first, tells when the file cannot be read.
int open_avatar_file(const char *path);
// Opens the avatar file named on the command line, under its absolute
// path with its bytes as given; a name that the system would not take
// (longer than it allows) is told and not cut.
int open_named_avatar_file(const char *name);

// The picture last loaded or traced ("" for none), where the next picture
// selector starts.
const char *last_picture_path(void);
void set_last_picture_path(const char *path);
