/*
 * Asks the system for the running program's path and returns it as UTF-8.
 */
#include "platform/executable_path.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

int executable_path(char *out, size_t size) {
    if (size == 0)
        return 0;
    out[0] = 0;
    wchar_t wide[32768];
    DWORD n = GetModuleFileNameW(NULL, wide, sizeof(wide) / sizeof(wide[0]));
    // A count that fills the buffer means a cut-off name.
    if (n == 0 || n >= sizeof(wide) / sizeof(wide[0]))
        return 0;
    return wide_to_utf8(wide, out, size);
}
