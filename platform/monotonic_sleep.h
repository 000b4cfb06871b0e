// Sleeping on the steady clock that monotonic_now reads.
#pragma once

#include <stdint.h>

// Returns once monotonic_now() has reached `deadline` (nanoseconds), at once
// when it has passed already. The thread sleeps meanwhile; signals do not
// cut the sleep short.
void sleep_until_monotonic(uint64_t deadline);
