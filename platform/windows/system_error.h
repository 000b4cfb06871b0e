// The C library's error numbers for Windows' own errors, so that a failure
// of a Windows call is told like any other.
#pragma once

// The errno for a GetLastError code.
int errno_for_system_error(unsigned long error);
