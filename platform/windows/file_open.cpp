/*
 * Carries out file operations on UTF-8 paths through the wide Windows calls, since the narrow ones
 * would read the names in the system's code page. Each path passes through wide_name first, and
 * system error codes are turned into errno values, so callers can treat failures as those of the C
 * library.
 */
#include "platform/file_open.h"

#include <windows.h>

#include <errno.h>
#include <sys/stat.h>
#include <wchar.h>

#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"

// A name that is not UTF-8 names no file the editor could have been given.
static int wide_name(const char *path, std::wstring *out) {
    if (utf8_to_wide(path, out))
        return 1;
    errno = ENOENT;
    return 0;
}

FILE *open_file(const char *path, const char *mode) {
    std::wstring name, wide_mode;
    if (!wide_name(path, &name))
        return NULL;
    if (!utf8_to_wide(mode, &wide_mode)) {
        errno = EINVAL;
        return NULL;
    }
    return _wfopen(name.c_str(), wide_mode.c_str());
}

int look_up_file(const char *path, FileInfo *info) {
    std::wstring name;
    if (!wide_name(path, &name))
        return 0;
    struct _stat64 st;
    if (_wstat64(name.c_str(), &st) != 0)
        return 0;
    info->kind = (st.st_mode & _S_IFMT) == _S_IFREG   ? FILE_KIND_REGULAR
                 : (st.st_mode & _S_IFMT) == _S_IFDIR ? FILE_KIND_FOLDER
                                                      : FILE_KIND_OTHER;
    info->size = (long long)st.st_size;
    // Whole seconds scaled to nanoseconds: two changes within the same second give the same time.
    info->mtime_ns = (long long)st.st_mtime * 1000000000LL;
    return 1;
}

int absolute_path(const char *path, char *out, size_t size) {
    std::wstring name;
    if (!wide_name(path, &name))
        return 0;
    // Asked without a buffer, the call returns the size with the ending zero; when it succeeds
    // with one, the length without it. "C:\a" gives 5, then 4.
    DWORD needed = GetFullPathNameW(name.c_str(), 0, NULL, NULL);
    if (!needed) {
        errno = errno_for_system_error(GetLastError());
        return 0;
    }
    std::wstring full(needed, L'\0');
    DWORD length = GetFullPathNameW(name.c_str(), needed, &full[0], NULL);
    // A length of needed or more means the path grew between the two calls, as when the current
    // folder changed.
    if (!length || length >= needed) {
        errno = ENOENT;
        return 0;
    }
    if (!wide_to_utf8(full.c_str(), out, size)) {
        errno = ENAMETOOLONG;
        return 0;
    }
    return 1;
}

// Looks at the name's own directory entry, so a link whose target is gone still counts.
int names_link(const char *path) {
    std::wstring name;
    if (!wide_name(path, &name))
        return 0;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(name.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(h);
    // dwReserved0 holds a reparse tag only when the attribute is set. The tag then tells links and
    // junctions from other reparse points, which stand for no other name.
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           IsReparseTagNameSurrogate(found.dwReserved0);
}

int rename_file(const char *from, const char *to) {
    std::wstring wide_from, wide_to;
    if (!wide_name(from, &wide_from) || !wide_name(to, &wide_to))
        return 0;
    // The C library's rename refuses a name that is taken.
    if (MoveFileExW(wide_from.c_str(), wide_to.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 1;
    errno = errno_for_system_error(GetLastError());
    return 0;
}
