// What the editor remembers between runs (the window's scale, the grid, the
// two colours, the folders last used and the avatars opened last), read
// from the settings file at start-up and written back when it changes.
#pragma once

#include "ui/commands.h"

// Reads the settings file, before the window opens. Without one (the first
// start) or with one that cannot be used, the editor starts afresh; why the
// file was not used is told by tell_settings_notice.
void load_remembered_settings(void);
// The window scale remembered, or 0 for none.
int remembered_window_scale(void);
// Puts the remembered grid and colours in the state record, the game
// palette loaded. At the first start the left colour is the palette's
// darkest and the right one see-through.
void apply_remembered_settings(void);
// Tells, once, why the settings file was not used or cannot be written.
void tell_settings_notice(void);

// Writes the settings when anything in them changed since they were last
// written. A failure is told once.
void save_remembered_settings(void);
// The window's scale chosen in the View menu or by its keys; a scale asked
// on the command line is for that run only and is not remembered.
void remember_window_scale(void);
// Called every logic tick: the grid and colours are written once they have
// stayed the same for a moment, so a crash loses at most the last change.
void keep_settings_current(void);

// An avatar opened or saved: first in Recent, its folder the avatars'.
void remember_avatar_file(const char *path);
// A picture brought in: its folder the pictures'.
void remember_picture_file(const char *path);
// The folders remembered, ending with their separator; "" for none.
const char *remembered_avatar_folder(void);
const char *remembered_picture_folder(void);

// The Recent list: how many, entry i (none past the end), taking one out.
int recent_avatar_count(void);
const char *recent_avatar(int i);
void forget_recent_avatar(int i);
// The Recent submenu's items: "&1 name" and so on.
extern const RunTimeItems recent_avatar_items;
