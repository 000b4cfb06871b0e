#include "platform/process_signals.h"

#include <signal.h>
#include <string.h>
#include <unistd.h>

#include "platform/monotonic_sleep.h"

static volatile sig_atomic_t end_signal;

void ignore_file_size_limit_signal(void) {
    signal(SIGXFSZ, SIG_IGN);
}

// Only what is safe in a handler: the note, and a byte into the wake pipe.
static void note_end_request(int signal_number) {
    if (!end_signal)
        end_signal = signal_number;
    wake_monotonic_sleep();
}

void catch_end_requests(void) {
    // Its pipe is made now, not inside the handler.
    wake_monotonic_sleep();
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = note_end_request;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    const int requests[] = {SIGTERM, SIGHUP, SIGINT};
    for (int s : requests)
        sigaction(s, &action, NULL);
}

int end_request_signal(void) {
    return end_signal;
}

void end_by_signal(int signal_number) {
    signal(signal_number, SIG_DFL);
    raise(signal_number);
    // Should the signal be blocked, the end comes all the same.
    _exit(128 + signal_number);
}
