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

// An auto-reset event: one wake ends one sleep, or the next one at once.
static HANDLE wake_event(void) {
    static HANDLE event = CreateEventW(NULL, FALSE, FALSE, NULL);
    return event;
}

int sleep_until_monotonic_or_woken(uint64_t deadline) {
    HANDLE event = wake_event();
    for (;;) {
        DWORD wait = INFINITE;
        if (deadline != MONOTONIC_NEVER) {
            uint64_t now = monotonic_now();
            uint64_t left = deadline > now ? deadline - now : 0;
            // Whole milliseconds, rounded up: the loop ends at the deadline, not before.
            uint64_t ms = (left + 999999u) / 1000000u;
            wait = ms < INFINITE ? (DWORD)ms : INFINITE - 1;
        }
        if (!event) {
            // No event to wait on: a tick's nap, as a sleep that nothing woke.
            Sleep(16);
            return 0;
        }
        if (WaitForSingleObject(event, wait) == WAIT_OBJECT_0)
            return 1;
        if (deadline != MONOTONIC_NEVER && monotonic_now() >= deadline)
            return 0;
    }
}

void wake_monotonic_sleep(void) {
    if (HANDLE event = wake_event())
        SetEvent(event);
}
