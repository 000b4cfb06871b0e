// The main loop: fixed-rate logic ticks, drawing paced to the display, and,
// with nothing to do, sleep until input arrives.
#pragma once

#include <stdint.h>

#include "platform/monotonic_clock.h"

// Ticks in a row that change nothing shown, with nothing held, before the
// loop sleeps until input; and the longest such sleep, after which one tick
// runs anyway (for timed work such as a failed history write tried again).
enum { IDLE_AFTER_TICKS = 6 };
static const uint64_t IDLE_TICK_NS = MONOTONIC_TICKS_PER_SECOND;

// One logic tick: keyboard shortcuts, then mouse input.
void logic_tick(void);

// 1 when the loop may sleep until input: quiet_ticks ticks in a row changed
// nothing shown, no stroke goes on, no button or key is held (a held
// button's stroke and held keys keep the tick rate), the history has
// nothing to write and no settings write waits for its ticks.
int may_sleep_until_input(int quiet_ticks);

// Runs until the Exit command has been confirmed, then deletes the history files.
void run_main_loop(void);

// When the system asked the editor to end (a logout, a shutdown): ends it at
// once, asking nothing, the history kept for recovery when changes are
// unsaved and deleted otherwise. Checked by the main loop and while a
// dialog waits.
void end_if_system_asks(void);
