// The main loop: fixed-rate logic ticks, drawing paced to the display.
#pragma once

// One logic tick: keyboard shortcuts, then mouse input.
void logic_tick(void);

// Runs until the Exit command has been confirmed, then deletes the history files.
void run_main_loop(void);
