// Keeps the main thread asleep through most of each display frame.
#pragma once

#include <atomic>

#include "platform/counting_semaphore.h"

enum { PACER_RATE = 2000, PACER_MAX_PENDING = 100, PACER_WAIT_TIMEOUT_MS = 1000 };

struct FramePacer {
    CountingSemaphore semaphore;
    int running;
    std::atomic<int> ticks_since_retrace;
    int retrace_threshold;
    // Seams for tests; the program uses yield_processor and Allegro's vsync.
    void (*yield)(void);
    void (*retrace_wait)(void);
};

extern FramePacer frame_pacer;

// 0 started, 1 the timer callback failed to install, 2 no semaphore.
int frame_pacer_start(void);
void measure_retrace(void);
void wait_before_retrace(void);
void restart_retrace_count(void);
void pacer_wait(int n);
void pacer_tick(void);

// Sleep threshold for 32 summed retrace intervals of timer ticks.
int retrace_threshold_from_sum(int sum_of_32);
