/*
 * Holds the main thread back by sleeping to a deadline or waiting for the display's retrace. State
 * and clock functions sit in the shared frame_pacer, so each wait goes through its pointers. Until
 * frame_pacer_start has run, the waits only yield the processor; measure_retrace must follow it to
 * have an effect.
 */
#include "app/frame_pacer.h"

#include <allegro.h>

#include "platform/display_retrace.h"
#include "platform/monotonic_clock.h"
#include "platform/monotonic_sleep.h"

static void allegro_vsync(void) {
    vsync();
}

FramePacer frame_pacer = {0,
                          0,
                          0,
                          0,
                          monotonic_now,
                          sleep_until_monotonic,
                          sleep_until_monotonic_or_woken,
                          yield_processor,
                          allegro_vsync};

int frame_pacer_start(void) {
    frame_pacer.retrace_real = display_retrace_is_real();
    frame_pacer.retrace_period = 0;
    frame_pacer.last_retrace = frame_pacer.now();
    frame_pacer.running = 1;
    return 0;
}

uint64_t retrace_sleep(uint64_t period) {
    // Multiplying first keeps the precision: 16,666,666 ns gives 9,999,999, leaving about 6.7 ms
    // of margin before the retrace.
    return period * 3 / 5;
}

void measure_retrace(void) {
    if (!frame_pacer.running || !frame_pacer.retrace_real)
        return;
    // This first wait lines the start up with a retrace, so the samples that follow span whole
    // intervals.
    frame_pacer.retrace_wait();
    uint64_t start = frame_pacer.now();
    for (int i = 0; i < RETRACE_SAMPLES; i++)
        frame_pacer.retrace_wait();
    frame_pacer.last_retrace = frame_pacer.now();
    frame_pacer.retrace_period = (frame_pacer.last_retrace - start) / RETRACE_SAMPLES;
}

void wait_for_retrace(void) {
    if (!frame_pacer.running) {
        frame_pacer.yield();
        return;
    }
    if (!frame_pacer.retrace_real)
        return;
    // Before any measurement the period is 0 and only the retrace wait itself paces the frame.
    if (frame_pacer.retrace_period)
        frame_pacer.sleep_until(frame_pacer.last_retrace +
                                retrace_sleep(frame_pacer.retrace_period));
    frame_pacer.retrace_wait();
    frame_pacer.last_retrace = frame_pacer.now();
}

void pacer_sleep_until(uint64_t deadline) {
    if (!frame_pacer.running) {
        frame_pacer.yield();
        return;
    }
    frame_pacer.sleep_until(deadline);
}

int pacer_sleep_until_input(uint64_t deadline) {
    if (!frame_pacer.running) {
        frame_pacer.yield();
        return 0;
    }
    return frame_pacer.sleep_until_woken(deadline);
}

void pacer_wait(int n) {
    if (n <= 0 || !frame_pacer.running) {
        frame_pacer.yield();
        return;
    }
    // The cast makes the product 64 bits wide, so a long wait does not overflow int.
    frame_pacer.sleep_until(frame_pacer.now() + (uint64_t)n * (MONOTONIC_TICKS_PER_SECOND / 1000));
}
