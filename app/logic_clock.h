// Fixed-rate logic ticks counted from a steady time source, without drift.
#pragma once

#include <stdint.h>

struct LogicClock {
    int running;
    uint64_t period;     // time-source units per tick
    uint64_t last_count; // time-source reading at the last whole tick boundary
    // 64 bits: at 60 a second they would not wrap in billions of years.
    int64_t total;      // ticks counted since start
    int64_t ticks_done; // ticks the main loop has run
};

extern LogicClock logic_clock;

// The time source and its units per second; tests put a fake one in place.
typedef uint64_t (*TimeSource)(void);
void logic_clock_set_time_source(TimeSource now, uint64_t units_per_second);

// Puts the clock back to its state before start (and the real time source).
void logic_clock_reset(void);

int logic_clock_start(unsigned rate);
int64_t logic_clock_now(void);
// When the next tick falls due, in the time source's units (the monotonic
// clock's nanoseconds in the program).
uint64_t logic_clock_next_due(void);
void logic_clock_resync(void);
// After a sleep with nothing to do: the ticks it spanned are not run; one
// tick is due at once, for what woke the program, and the next at the next
// whole period.
void logic_clock_wake(void);
