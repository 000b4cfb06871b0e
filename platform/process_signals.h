// How the process meets the system's signals.
#pragma once

// A write past the file-size limit fails like any other failed write instead
// of ending the process.
void ignore_file_size_limit_signal(void);

// The system's requests to end (on POSIX SIGTERM, as at a logout or a
// shutdown, SIGHUP and SIGINT) are noted and end the main loop's sleep
// instead of ending the process at once. After Allegro is set up, whose own
// handlers they replace.
void catch_end_requests(void);
// The signal of the first request to end, or 0 while none came.
int end_request_signal(void);
// Ends the process by that signal, as it would have ended without the
// handler. Does not return.
void end_by_signal(int signal_number);
