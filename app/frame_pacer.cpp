#include "app/frame_pacer.h"

#include <allegro.h>

#include "platform/monotonic_clock.h"

static void allegro_vsync(void) {
    vsync();
}

FramePacer frame_pacer = {{}, 0, {0}, 0, yield_processor, allegro_vsync};

int frame_pacer_start(void) {
    if (!semaphore_create(&frame_pacer.semaphore, PACER_MAX_PENDING))
        return 2;
    // The semaphore exists before the callback can run.
    if (install_int_ex(pacer_tick, BPS_TO_TIMER(PACER_RATE)) != 0) {
        semaphore_close(&frame_pacer.semaphore);
        return 1;
    }
    frame_pacer.running = 1;
    return 0;
}

void pacer_tick(void) {
    semaphore_release(&frame_pacer.semaphore);
    frame_pacer.ticks_since_retrace++;
}
END_OF_FUNCTION(pacer_tick)

int retrace_threshold_from_sum(int sum_of_32) {
    int average = sum_of_32 >> 5;
    return (3 * average) / 5;
}

void measure_retrace(void) {
    if (!frame_pacer.running)
        return;
    pacer_wait(100);
    int sum = 0;
    frame_pacer.retrace_wait();
    frame_pacer.ticks_since_retrace = 0;
    for (int i = 0; i < 32; i++) {
        frame_pacer.retrace_wait();
        sum += frame_pacer.ticks_since_retrace.exchange(0);
    }
    frame_pacer.retrace_threshold = retrace_threshold_from_sum(sum);
}

void wait_before_retrace(void) {
    if (!frame_pacer.running) {
        frame_pacer.yield();
        return;
    }
    // Pending signals do not end the wait early: the count is tested after each.
    while (frame_pacer.ticks_since_retrace < frame_pacer.retrace_threshold)
        semaphore_wait(&frame_pacer.semaphore, PACER_WAIT_TIMEOUT_MS);
}

void restart_retrace_count(void) {
    frame_pacer.ticks_since_retrace = 0;
}

void pacer_wait(int n) {
    if (n > 0 && frame_pacer.running) {
        for (int i = 0; i < 2 * n; i++)
            semaphore_wait(&frame_pacer.semaphore, PACER_WAIT_TIMEOUT_MS);
        return;
    }
    frame_pacer.yield();
}
