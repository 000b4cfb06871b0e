// Sleeping on the steady clock that monotonic_now reads.
#pragma once

#include <stdint.h>

// Returns once monotonic_now() has reached `deadline` (nanoseconds), at once
// when it has passed already. The thread sleeps meanwhile; signals do not
// cut the sleep short.
void sleep_until_monotonic(uint64_t deadline);

// A deadline that never comes: sleeps until woken.
enum : uint64_t { MONOTONIC_NEVER = UINT64_MAX };

// As sleep_until_monotonic, but another thread may end the sleep early with
// wake_monotonic_sleep. Returns 1 when woken (at once when a wake came since
// the last return), 0 at the deadline.
int sleep_until_monotonic_or_woken(uint64_t deadline);
// Ends the current or next sleep_until_monotonic_or_woken. Any thread.
void wake_monotonic_sleep(void);
