#include "platform/process_signals.h"

// Windows has no file-size signal: a write past a quota simply fails.
void ignore_file_size_limit_signal(void) {}
