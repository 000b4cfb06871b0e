// Where the running program's own file lies, so its data can be found beside it.
#pragma once

#include <stddef.h>

// Writes the full path of the running executable (UTF-8) into out. 1 on
// success; 0 when the system cannot tell or the path does not fit.
int executable_path(char *out, size_t size);
