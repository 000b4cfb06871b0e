#include "platform/executable_path.h"

#include <windows.h>

int executable_path(char *out, size_t size) {
    if (size == 0)
        return 0;
    out[0] = 0;
    wchar_t wide[32768];
    DWORD n = GetModuleFileNameW(NULL, wide, sizeof(wide) / sizeof(wide[0]));
    if (n == 0 || n >= sizeof(wide) / sizeof(wide[0]))
        return 0;
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, (int)n, out, (int)size - 1, NULL, NULL);
    if (bytes <= 0 || (size_t)bytes >= size) {
        out[0] = 0;
        return 0;
    }
    out[bytes] = 0;
    return 1;
}
