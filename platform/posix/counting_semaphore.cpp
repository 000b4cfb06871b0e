/*
 * Puts an upper limit on a POSIX semaphore by looking at its count before each post. A null handle
 * marks one that could not be made or was closed: release then does nothing, and wait and pending
 * give 0.
 */
#include "platform/counting_semaphore.h"

#include <errno.h>
#include <semaphore.h>
#include <time.h>

struct SemaphoreHandle {
    sem_t sem;
};

int semaphore_create(CountingSemaphore *s, int max_count) {
    s->max_count = max_count;
    s->handle = new SemaphoreHandle;
    if (sem_init(&s->handle->sem, 0, 0) != 0) {
        delete s->handle;
        s->handle = nullptr;
        return 0;
    }
    return 1;
}

void semaphore_close(CountingSemaphore *s) {
    if (!s->handle)
        return;
    sem_destroy(&s->handle->sem);
    delete s->handle;
    s->handle = nullptr;
}

void semaphore_release(CountingSemaphore *s) {
    if (!s->handle)
        return;
    int value = 0;
    sem_getvalue(&s->handle->sem, &value);
    if (value < s->max_count)
        sem_post(&s->handle->sem);
}

int semaphore_wait(CountingSemaphore *s, int timeout_ms) {
    if (!s->handle)
        return 0;
    struct timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += timeout_ms / 1000;
    deadline.tv_nsec += (long)(timeout_ms % 1000) * 1000000L;
    // tv_nsec must stay below one second: 1500 ms from 10.7 s gives 11 s and 1200000000 ns,
    // carried over to 12.2 s.
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    for (;;) {
        if (sem_clockwait(&s->handle->sem, CLOCK_MONOTONIC, &deadline) == 0)
            return 1;
        // A signal only restarts the wait; the deadline is absolute, so that never lengthens it.
        if (errno != EINTR)
            return 0;
    }
}

int semaphore_pending(CountingSemaphore *s) {
    int value = 0;
    if (s->handle)
        sem_getvalue(&s->handle->sem, &value);
    return value;
}
