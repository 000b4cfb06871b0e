// Time source for the logic clock: a steady counter that never wraps in practice.
#pragma once

#include <stdint.h>

enum : uint64_t { MONOTONIC_TICKS_PER_SECOND = 1000000000u };

// Nanoseconds of the system's steady clock, kept in 64 bits.
uint64_t monotonic_now(void);

// Gives the rest of the time slice to another thread.
void yield_processor(void);
