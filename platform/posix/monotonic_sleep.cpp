#include "platform/monotonic_sleep.h"

#include <errno.h>
#include <time.h>

#include "platform/monotonic_clock.h"

void sleep_until_monotonic(uint64_t deadline) {
    struct timespec when;
    when.tv_sec = (time_t)(deadline / MONOTONIC_TICKS_PER_SECOND);
    when.tv_nsec = (long)(deadline % MONOTONIC_TICKS_PER_SECOND);
    // An absolute deadline: a sleep cut short by a signal resumes to the same end.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, NULL) == EINTR) {
    }
}
