// The editor window's title: the unsaved mark, the program name and the
// file, in the order the system's programs give them.
#pragma once

#include <stddef.h>

#include "platform/window_title.h"

void update_window_title(void);
// The text last handed to the window.
const char *window_title_text(void);

// "<mark>Zarvo Avatar Editor - <path>" in at most size - 1 bytes: when the
// path does not fit, the middle of its folder becomes "...", so the mark,
// the program name and the file name always show. Never cuts a UTF-8 letter.
void shorten_title(const char *mark, const char *path, char *title, size_t size);

// The title for the avatar at path ("" for an untitled one) in the layout
// given: with the program first, as shorten_title makes it; with the
// document first, its name without the folder, cut at its end when it does
// not fit in size - 1 bytes.
void compose_window_title(WindowTitleLayout layout, const char *mark, const char *path, char *title,
                          size_t size);
