// The editor window's title: the unsaved mark, the program name and the file.
#pragma once

#include <stddef.h>

void update_window_title(void);
// The text last handed to the window.
const char *window_title_text(void);

// "<mark>Zarvo Avatar Editor - <path>" in at most size - 1 bytes: when the
// path does not fit, the middle of its folder becomes "...", so the mark,
// the program name and the file name always show. Never cuts a UTF-8 letter.
void shorten_title(const char *mark, const char *path, char *title, size_t size);
