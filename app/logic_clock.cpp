#include "app/logic_clock.h"

#include "platform/monotonic_clock.h"

LogicClock logic_clock = {0, 1, 0, 0, 0};

static TimeSource clock_source = monotonic_now;
static uint64_t clock_frequency = MONOTONIC_TICKS_PER_SECOND;

void logic_clock_set_time_source(TimeSource now, uint64_t units_per_second) {
    clock_source = now;
    clock_frequency = units_per_second;
}

void logic_clock_reset(void) {
    logic_clock = LogicClock{0, 1, 0, 0, 0};
    clock_source = monotonic_now;
    clock_frequency = MONOTONIC_TICKS_PER_SECOND;
}

int logic_clock_start(unsigned rate) {
    uint64_t period = rate ? clock_frequency / rate : 0;
    // A source slower than the tick rate would give a period of 0; one unit a
    // tick is the closest it can come.
    logic_clock.period = period ? period : 1;
    logic_clock.total = 0;
    logic_clock.ticks_done = 0;
    logic_clock.last_count = clock_source();
    logic_clock.running = 1;
    return 1;
}

int64_t logic_clock_now(void) {
    if (!logic_clock.running)
        return 0;
    uint64_t now = clock_source();
    uint64_t n = (now - logic_clock.last_count) / logic_clock.period;
    // The remainder stays between last_count and now, so tick k always falls
    // due k periods after the start however irregularly the clock is read.
    logic_clock.last_count += n * logic_clock.period;
    logic_clock.total += (int64_t)n;
    return logic_clock.total;
}

void logic_clock_resync(void) {
    logic_clock.ticks_done = logic_clock_now();
}

void logic_clock_wake(void) {
    logic_clock.ticks_done = logic_clock_now() - 1;
}

uint64_t logic_clock_next_due(void) {
    return logic_clock.last_count + logic_clock.period;
}
