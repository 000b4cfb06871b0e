#include "platform/state_folder.h"

#include <windows.h>

#include <errno.h>
#include <string.h>
#include <stdio.h>
#include <stdlib.h>

static int is_folder(const char *path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int make_private_folder(const char *path) {
    // The user's own profile folders are already closed to other users.
    if (!CreateDirectoryA(path, NULL) && GetLastError() != ERROR_ALREADY_EXISTS)
        return 0;
    return is_folder(path);
}

int user_state_folder(char *out, size_t size) {
    const char *names[] = {"LOCALAPPDATA", "APPDATA", "TEMP", "TMP"};
    for (const char *name : names) {
        const char *base = getenv(name);
        if (base && base[0] && strlen(base) < size && is_folder(base)) {
            snprintf(out, size, "%s", base);
            return 1;
        }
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
        if (CreateDirectoryA(out, NULL))
            return 1;
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            errno = EACCES;
            return 0;
        }
    }
    errno = EEXIST;
    return 0;
}

int remove_empty_folder(const char *path) {
    return RemoveDirectoryA(path) != 0;
}
