/*
 * Wraps a POSIX semaphore with a ceiling and timed waits; after a failed create or a close, valid
 * is 0 and the other calls leave the semaphore alone.
 */
#include "platform/counting_semaphore.h"

#include <errno.h>
#include <time.h>

int semaphore_create(CountingSemaphore *s, int max_count) {
    s->valid = 0;
    s->max_count = max_count;
    if (sem_init(&s->sem, 0, 0) != 0)
        return 0;
    s->valid = 1;
    return 1;
}

void semaphore_close(CountingSemaphore *s) {
    if (!s->valid)
        return;
    sem_destroy(&s->sem);
    s->valid = 0;
}

void semaphore_release(CountingSemaphore *s) {
    if (!s->valid)
        return;
    int value = 0;
    sem_getvalue(&s->sem, &value);
    if (value < s->max_count)
        sem_post(&s->sem);
}

int semaphore_wait(CountingSemaphore *s, int timeout_ms) {
    if (!s->valid)
        return 0;
    struct timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += timeout_ms / 1000;
    deadline.tv_nsec += (long)(timeout_ms % 1000) * 1000000L;
    // The wait rejects a tv_nsec of a full second or more: 1500 ms after 10.7 s gives 11 s and
    // 1200000000 ns, carried to 12.2 s.
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    for (;;) {
        if (sem_clockwait(&s->sem, CLOCK_MONOTONIC, &deadline) == 0)
            return 1;
        // An interrupted wait is retried; the deadline is absolute, so retries don't lengthen it.
        if (errno != EINTR)
            return 0;
    }
}

int semaphore_pending(CountingSemaphore *s) {
    int value = 0;
    if (s->valid)
        sem_getvalue(&s->sem, &value);
    return value;
}
