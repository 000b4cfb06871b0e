// The C library's error numbers for Windows' own errors, so that a failure
// of a Windows call is told like any other, and in Windows' own words
// (platform/error_text.h).
#pragma once

// The errno for a GetLastError code. The code is remembered for the
// thread, so that error_text tells it when asked about that errno.
int errno_for_system_error(unsigned long error);

// The Windows error to tell for an errno: the one remembered for it, else
// the usual one for that errno; 0 when there is none.
unsigned long system_error_for_errno(int number);
