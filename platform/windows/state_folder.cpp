#include "platform/state_folder.h"

#include <windows.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"

// The wide calls: the user's folders hold the user's name, which the ANSI
// calls lose when it has letters outside the code page.
static int is_folder(const std::wstring &path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int make_private_folder(const char *path) {
    std::wstring wide;
    if (!utf8_to_wide(path, &wide)) {
        errno = ENOENT;
        return 0;
    }
    // The user's own profile folders are already closed to other users.
    if (!CreateDirectoryW(wide.c_str(), NULL) && GetLastError() != ERROR_ALREADY_EXISTS) {
        errno = errno_for_system_error(GetLastError());
        return 0;
    }
    if (!is_folder(wide)) {
        errno = ENOTDIR;
        return 0;
    }
    return 1;
}

int user_state_folder(char *out, size_t size) {
    const wchar_t *names[] = {L"LOCALAPPDATA", L"APPDATA", L"TEMP", L"TMP"};
    for (const wchar_t *name : names) {
        const wchar_t *base = _wgetenv(name);
        if (base && base[0] && is_folder(base) && wide_to_utf8(base, out, size))
            return 1;
    }
    snprintf(out, size, "no folder for the user's data");
    return 0;
}

int make_unique_folder(const char *parent, const char *prefix, char *out, size_t size) {
    unsigned long seed = GetCurrentProcessId() ^ GetTickCount();
    for (int attempt = 0; attempt < 100; attempt++) {
        unsigned long tail = (seed + attempt * 7919ul) % 1000000ul;
        int n = snprintf(out, size, "%s\\%s%06lu", parent, prefix, tail);
        if (n < 0 || (size_t)n >= size) {
            errno = ENAMETOOLONG;
            return 0;
        }
        std::wstring wide;
        if (!utf8_to_wide(out, &wide)) {
            errno = ENOENT;
            return 0;
        }
        if (CreateDirectoryW(wide.c_str(), NULL))
            return 1;
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            errno = errno_for_system_error(GetLastError());
            return 0;
        }
    }
    errno = EEXIST;
    return 0;
}

int remove_empty_folder(const char *path) {
    std::wstring wide;
    return utf8_to_wide(path, &wide) && RemoveDirectoryW(wide.c_str()) != 0;
}
