/*
 * Reads the monotonic clock as one count of nanoseconds, and gives up the processor on request.
 */
#include "platform/monotonic_clock.h"

#include <sched.h>
#include <time.h>

uint64_t monotonic_now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * MONOTONIC_TICKS_PER_SECOND + (uint64_t)ts.tv_nsec;
}

void yield_processor(void) {
    sched_yield();
}
