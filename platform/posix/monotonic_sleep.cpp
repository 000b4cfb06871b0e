#include "platform/monotonic_sleep.h"

#include <errno.h>
#include <pthread.h>
#include <time.h>

#include "platform/monotonic_clock.h"

void sleep_until_monotonic(uint64_t deadline) {
    struct timespec when;
    when.tv_sec = (time_t)(deadline / MONOTONIC_TICKS_PER_SECOND);
    when.tv_nsec = (long)(deadline % MONOTONIC_TICKS_PER_SECOND);
    // An absolute deadline: a sleep cut short by a signal resumes to the same end.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, NULL) == EINTR) {
    }
}

// The condition waits on the monotonic clock, so that a change of the
// system's time does not move the deadline.
static pthread_mutex_t wake_mutex = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t wake_cond;
static pthread_once_t wake_once = PTHREAD_ONCE_INIT;
static int woken = 0;

static void make_wake_cond(void) {
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&wake_cond, &attr);
    pthread_condattr_destroy(&attr);
}

int sleep_until_monotonic_or_woken(uint64_t deadline) {
    pthread_once(&wake_once, make_wake_cond);
    struct timespec when;
    when.tv_sec = (time_t)(deadline / MONOTONIC_TICKS_PER_SECOND);
    when.tv_nsec = (long)(deadline % MONOTONIC_TICKS_PER_SECOND);
    pthread_mutex_lock(&wake_mutex);
    int timed_out = 0;
    while (!woken && !timed_out) {
        if (deadline == MONOTONIC_NEVER)
            pthread_cond_wait(&wake_cond, &wake_mutex);
        else
            timed_out = pthread_cond_timedwait(&wake_cond, &wake_mutex, &when) == ETIMEDOUT;
    }
    int was_woken = woken;
    woken = 0;
    pthread_mutex_unlock(&wake_mutex);
    return was_woken;
}

void wake_monotonic_sleep(void) {
    pthread_once(&wake_once, make_wake_cond);
    pthread_mutex_lock(&wake_mutex);
    woken = 1;
    pthread_cond_signal(&wake_cond);
    pthread_mutex_unlock(&wake_mutex);
}
