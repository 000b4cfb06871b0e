#include "platform/monotonic_sleep.h"

#include <windows.h>

#include "platform/monotonic_clock.h"

void sleep_until_monotonic(uint64_t deadline) {
    // One waitable timer for the process: the thread sleeps without polling,
    // and the loop covers a wake-up that comes a little early.
    static HANDLE timer = CreateWaitableTimerA(NULL, TRUE, NULL);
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
