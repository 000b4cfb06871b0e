#include "platform/monotonic_sleep.h"

#include <windows.h>

#include "platform/monotonic_clock.h"

void sleep_until_monotonic(uint64_t deadline) {
    // A waitable timer wakes the thread without polling; the loop covers a
    // wake-up that comes a little early.
    HANDLE timer = CreateWaitableTimerA(NULL, TRUE, NULL);
    for (;;) {
        uint64_t now = monotonic_now();
        if (now >= deadline)
            break;
        uint64_t left = deadline - now;
        if (!timer) {
            Sleep((DWORD)(left / 1000000u));
            if (left < 1000000u)
                Sleep(0);
            continue;
        }
        LARGE_INTEGER due;
        // Negative: relative, in units of 100 ns.
        due.QuadPart = -(LONGLONG)((left + 99) / 100);
        if (!SetWaitableTimer(timer, &due, 0, NULL, NULL, FALSE)) {
            Sleep(0);
            continue;
        }
        WaitForSingleObject(timer, INFINITE);
    }
    if (timer)
        CloseHandle(timer);
}
