// The status line in the strip right of the tool bar: what lies under the
// pointer, read from the state of the last logic tick, or for a few seconds
// a notice the editor gives there.
#pragma once

#include <allegro.h>
#include <stddef.h>
#include <stdint.h>

#include "screen/shown_editing.h"

enum { STATUS_NOTICE_SECONDS = 5 };

// Shows text (lines split by '\n', each short enough for the strip, at most
// STATUS_NOTICE_SIZE - 1 bytes) in the strip for STATUS_NOTICE_SECONDS, in
// place of the pointer's status, with or without an avatar open; a later
// notice takes its place.
enum { STATUS_NOTICE_SIZE = 64 };
void show_status_notice(const char *text);
// 1 once, when the notice shown has had its time: the strip changes then.
int status_notice_expired(void);
// The clock the notices are timed by, in MONOTONIC_TICKS_PER_SECOND; the
// system's monotonic clock unless a test sets another.
extern uint64_t (*status_notice_clock)(void);

// The status text, lines split by '\n': a notice while one shows; else over
// the tool bar the tool's name and on a line of its own the key that chooses
// it, over the canvas the cell and its palette index, over the palette the
// cell's index; empty anywhere else and while no avatar is open.
void status_line_text(const ShownEditing &shown, char *out, size_t size);

// Writes the status text in the strip, one line under the other.
void draw_status_line(BITMAP *bb, const ShownEditing &shown);
