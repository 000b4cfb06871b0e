#include "platform/monotonic_sleep.h"

#include <windows.h>

#include "platform/monotonic_clock.h"

// Newer systems wake a timer made with this flag to the hundred microseconds;
// older ones refuse the flag. Not every SDK names it.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

static HANDLE make_timer(void) {
    HANDLE timer = CreateWaitableTimerExW(
        NULL, NULL, CREATE_WAITABLE_TIMER_MANUAL_RESET | CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
        TIMER_ALL_ACCESS);
    if (timer)
        return timer;
    // Else timers wake on the system's tick, 15.6 ms by default: a frame
    // would sleep through its retrace. Ask for 1 ms ticks while the editor
    // runs (Windows ends the request with the process).
    timeBeginPeriod(1);
    return CreateWaitableTimerA(NULL, TRUE, NULL);
}

void sleep_until_monotonic(uint64_t deadline) {
    // One waitable timer for the process: the thread sleeps without polling,
    // and the loop covers a wake-up that comes a little early.
    static HANDLE timer = make_timer();
    for (;;) {
        uint64_t now = monotonic_now();
        if (now >= deadline)
            return;
        uint64_t left = deadline - now;
        LARGE_INTEGER due;
        // Negative: relative, in units of 100 ns.
        due.QuadPart = -(LONGLONG)((left + 99) / 100);
        if (timer && SetWaitableTimer(timer, &due, 0, NULL, NULL, FALSE))
            WaitForSingleObject(timer, INFINITE);
        else
            Sleep(left >= 1000000u ? (DWORD)(left / 1000000u) : 0);
    }
}
