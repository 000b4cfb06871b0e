#include "platform/monotonic_clock.h"

#include <windows.h>

// The performance counter runs at a fixed frequency read once; its counts are
// turned into nanoseconds in two parts so that the product never overflows.
uint64_t monotonic_now(void) {
    static uint64_t frequency = 0;
    if (!frequency) {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        // Every system since Windows XP has a counter; 1 keeps the division safe.
        frequency = f.QuadPart > 0 ? (uint64_t)f.QuadPart : 1;
    }
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    uint64_t count = (uint64_t)c.QuadPart;
    return count / frequency * MONOTONIC_TICKS_PER_SECOND +
           count % frequency * MONOTONIC_TICKS_PER_SECOND / frequency;
}

void yield_processor(void) {
    Sleep(0);
}
