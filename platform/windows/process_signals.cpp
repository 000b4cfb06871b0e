#include "platform/process_signals.h"

#include <stdlib.h>

// Windows has no file-size signal: a write past a quota simply fails.
void ignore_file_size_limit_signal(void) {}

// Windows ends a program at a logout through its window, not by a signal;
// a history left then is offered or removed at the next start.
void catch_end_requests(void) {}

int end_request_signal(void) {
    return 0;
}

void end_by_signal(int signal_number) {
    _exit(128 + signal_number);
}
