#include "platform/monotonic_sleep.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include "platform/monotonic_clock.h"
#include "platform/posix/sleep_wakers.h"

void sleep_until_monotonic(uint64_t deadline) {
    struct timespec when;
    when.tv_sec = (time_t)(deadline / MONOTONIC_TICKS_PER_SECOND);
    when.tv_nsec = (long)(deadline % MONOTONIC_TICKS_PER_SECOND);
    // An absolute deadline: a sleep cut short by a signal resumes to the same end.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, NULL) == EINTR) {
    }
}

// A wake is a byte in a pipe, so that the sleep can also watch another
// descriptor: the X connection the clipboard and drops come through.
static int wake_pipe[2] = {-1, -1};
static pthread_once_t wake_once = PTHREAD_ONCE_INIT;
static int watched = -1;

static void make_wake_pipe(void) {
    if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        wake_pipe[0] = wake_pipe[1] = -1;
}

void wake_sleep_on_input_of(int descriptor) {
    watched = descriptor;
}

int sleep_until_monotonic_or_woken(uint64_t deadline) {
    pthread_once(&wake_once, make_wake_pipe);
    for (;;) {
        int timeout_ms = -1;
        if (deadline != MONOTONIC_NEVER) {
            uint64_t now = monotonic_now();
            uint64_t left = deadline > now ? deadline - now : 0;
            // Whole milliseconds, rounded up: the sleep ends at the deadline, not before.
            uint64_t ms = (left + MONOTONIC_TICKS_PER_SECOND / 1000 - 1) /
                          (MONOTONIC_TICKS_PER_SECOND / 1000);
            timeout_ms = ms < 1000000 ? (int)ms : 1000000;
        }
        struct pollfd fds[2] = {{wake_pipe[0], POLLIN, 0}, {watched, POLLIN, 0}};
        if (wake_pipe[0] < 0) {
            // No pipe to wait on: a tick's nap, as a sleep that nothing woke.
            sleep_until_monotonic(monotonic_now() + MONOTONIC_TICKS_PER_SECOND / 60);
            return 0;
        }
        int ready = poll(fds, watched >= 0 ? 2 : 1, timeout_ms);
        if (ready < 0 && errno != EINTR)
            return 0;
        if (ready > 0) {
            int woken = 0;
            if (fds[0].revents) {
                // Every wake so far ends this one sleep.
                char drained[64];
                while (read(wake_pipe[0], drained, sizeof(drained)) > 0) {
                }
                woken = 1;
            }
            if (watched >= 0 && fds[1].revents)
                woken = 1;
            if (woken)
                return 1;
        }
        if (deadline != MONOTONIC_NEVER && monotonic_now() >= deadline)
            return 0;
    }
}

void wake_monotonic_sleep(void) {
    pthread_once(&wake_once, make_wake_pipe);
    if (wake_pipe[1] >= 0) {
        char byte = 1;
        // A full pipe holds a wake already.
        ssize_t written = write(wake_pipe[1], &byte, 1);
        (void)written;
    }
}
