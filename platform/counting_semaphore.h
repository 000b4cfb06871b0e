// A counting semaphore with a ceiling on pending signals and timed waits.
#pragma once

struct SemaphoreHandle;

struct CountingSemaphore {
    SemaphoreHandle *handle; // the system's semaphore, null when not created
    int max_count;
};

// 1 when created (count 0), 0 on failure.
int semaphore_create(CountingSemaphore *s, int max_count);
void semaphore_close(CountingSemaphore *s);

// Adds one signal unless max_count are already pending. Safe from any thread;
// only one thread may release, so the ceiling holds without a lock.
void semaphore_release(CountingSemaphore *s);

// Takes one signal, waiting at most timeout_ms. 1 when a signal was taken.
int semaphore_wait(CountingSemaphore *s, int timeout_ms);

// Signals pending now.
int semaphore_pending(CountingSemaphore *s);
