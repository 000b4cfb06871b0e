// Keeps the main thread asleep until it has something to draw, and paces the
// frames to the display's retrace where the display offers one.
#pragma once

#include <stdint.h>

enum { RETRACE_SAMPLES = 32 };

struct FramePacer {
    int running;
    int retrace_real;        // the retrace wait follows the display (not a timer imitation)
    uint64_t retrace_period; // nanoseconds between retraces; 0 until measured
    uint64_t last_retrace;   // when the last retrace wait returned
    // Seams for tests; the program uses the monotonic clock and Allegro's vsync.
    uint64_t (*now)(void);
    void (*sleep_until)(uint64_t deadline);
    // 1 when woken by input before the deadline.
    int (*sleep_until_woken)(uint64_t deadline);
    void (*yield)(void);
    void (*retrace_wait)(void);
};

extern FramePacer frame_pacer;

// Always 0 (started): sleeping needs no timer of its own.
int frame_pacer_start(void);
// Times RETRACE_SAMPLES retrace intervals. The main loop calls it once the
// first frame shows, so start-up draws without waiting for it. Nothing to
// measure when the display has no real retrace.
void measure_retrace(void);
// Before a frame is copied to the window: sleeps through three fifths of the
// retrace interval since the last retrace, then waits for the retrace. Returns
// at once where the display has no real retrace.
void wait_for_retrace(void);
// Sleeps until the monotonic clock reaches `deadline` (nanoseconds).
void pacer_sleep_until(uint64_t deadline);
// Sleeps until input wakes the program (1) or the deadline comes (0);
// MONOTONIC_NEVER: until input.
int pacer_sleep_until_input(uint64_t deadline);
// Sleeps about n milliseconds.
void pacer_wait(int n);

// The sleep before the retrace wait for a measured interval: three fifths.
uint64_t retrace_sleep(uint64_t period);
