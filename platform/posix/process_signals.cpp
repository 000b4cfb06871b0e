#include "platform/process_signals.h"

#include <signal.h>

void ignore_file_size_limit_signal(void) {
    signal(SIGXFSZ, SIG_IGN);
}
