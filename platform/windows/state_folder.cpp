/*
 * Keeps the program's files in a per-user folder: finds candidate places, opens or makes the
 * folder, and lists, reads, replaces, removes and locks entries in it. A StateFolder holds paths
 * and no system handle, so an operation on an entry builds its full path with inside() and looks
 * it up afresh. Reading, writing and locking go through open_inside(), which turns away links and
 * folders.
 */
#include "platform/state_folder.h"

#include <windows.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <memory>
#include <string>

#include "platform/error_text.h"
#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"

// The per-user application data folders are closed to other users by the
// system; what is checked here is that no name inside is a link (a reparse
// point), which is never followed. The wide calls throughout: the user's
// folders hold the user's name, which the ANSI calls lose.
struct StateFolder {
    std::wstring wide;
    std::string path;
};

// The open handle is the lock: it lasts until unlock_state_file() closes it.
struct StateLock {
    HANDLE file;
};

// Must follow the failed call directly, since another system call may replace the last error. The
// conversion also remembers the Windows code, so error_text(errno) can word the precise cause.
static void set_errno_from_system(void) {
    errno = errno_for_system_error(GetLastError());
}

static void set_reason(char *reason, size_t size, const std::string &path, const char *why) {
    if (reason && size)
        snprintf(reason, size, "%s: %s", path.c_str(), why);
}

static int is_real_folder(const std::wstring &path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// An empty result means the name was not valid UTF-8. A path that was built holds at least the
// backslash, so the callers' empty() test cannot mistake it.
static std::wstring inside(const StateFolder *folder, const char *name) {
    std::wstring wide;
    if (!utf8_to_wide(name, &wide))
        return L"";
    return folder->wide + L"\\" + wide;
}

static StateFolder *open_checked(const std::wstring &wide, const std::string &path, char *reason,
                                 size_t reason_size) {
    // Asked here as well as in is_real_folder(), so that a missing folder is told with the
    // system's own error and an existing file or link as not a folder.
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        set_errno_from_system();
        set_reason(reason, reason_size, path, error_text(errno));
        return NULL;
    }
    if (!is_real_folder(wide)) {
        errno = ENOTDIR;
        set_reason(reason, reason_size, path, "it is not a folder");
        return NULL;
    }
    StateFolder *folder = new StateFolder;
    folder->wide = wide;
    folder->path = path;
    return folder;
}

StateFolder *open_state_folder(const char *place, const char *name, char *reason,
                               size_t reason_size) {
    std::wstring wide_place, wide_name;
    std::string path = std::string(place) + "\\" + name;
    if (!utf8_to_wide(place, &wide_place) || !utf8_to_wide(name, &wide_name)) {
        errno = ENOENT;
        set_reason(reason, reason_size, path, error_text(errno));
        return NULL;
    }
    std::wstring wide = wide_place + L"\\" + wide_name;
    // A folder already there is as good as a new one; open_checked() then turns away a file or
    // link that holds the name.
    if (!CreateDirectoryW(wide.c_str(), NULL) && GetLastError() != ERROR_ALREADY_EXISTS) {
        set_errno_from_system();
        set_reason(reason, reason_size, path, error_text(errno));
        return NULL;
    }
    return open_checked(wide, path, reason, reason_size);
}

StateFolder *open_state_subfolder(StateFolder *folder, const char *name, char *reason,
                                  size_t reason_size) {
    std::wstring wide = inside(folder, name);
    if (wide.empty()) {
        errno = ENOENT;
        return NULL;
    }
    return open_checked(wide, folder->path + "\\" + name, reason, reason_size);
}

// Tries up to 100 names made of the prefix and six digits; name keeps the one that was created.
// CreateDirectoryW fails on an existing name, so two programs that draw the same number cannot
// both get it. A 4-byte prefix needs a size of at least 11, for the digits and the closing zero.
int make_state_subfolder(StateFolder *folder, const char *prefix, char *name, size_t size) {
    unsigned long seed = GetCurrentProcessId() * 2654435761ul ^ GetTickCount();
    for (int attempt = 0; attempt < 100; attempt++) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        seed = seed * 1103515245ul + 12345ul + (unsigned long)now.QuadPart;
        if ((size_t)snprintf(name, size, "%s%06lu", prefix, seed % 1000000ul) >= size) {
            errno = ENAMETOOLONG;
            return 0;
        }
        std::wstring wide = inside(folder, name);
        if (wide.empty()) {
            errno = ENOENT;
            return 0;
        }
        if (CreateDirectoryW(wide.c_str(), NULL))
            return 1;
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            set_errno_from_system();
            return 0;
        }
    }
    errno = EEXIST;
    return 0;
}

void close_state_folder(StateFolder *folder) {
    delete folder;
}

const char *state_folder_path(const StateFolder *folder) {
    return folder->path.c_str();
}

// Links to folders are visited with is_folder 0, so a caller that descends into folders does not
// follow them. Names that cannot be converted are passed over.
int list_state_folder(StateFolder *folder,
                      void (*visit)(const char *name, int is_folder, void *param), void *param) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder->wide + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        std::string name;
        if (!wide_to_utf8(found.cFileName, wcslen(found.cFileName), &name) || name == "." ||
            name == "..")
            continue;
        DWORD a = found.dwFileAttributes;
        visit(name.c_str(), (a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT),
              param);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return 1;
}

// Whole seconds since the last write, or -1 when the entry cannot be looked up. File times count
// 100 ns steps, so 25,000,000 steps give 2; a time ahead of the clock gives 0, not a negative age.
long long state_entry_age(StateFolder *folder, const char *name) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    std::wstring wide = inside(folder, name);
    if (wide.empty() || !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
        return -1;
    FILETIME now_ft;
    GetSystemTimeAsFileTime(&now_ft);
    ULARGE_INTEGER now, then;
    now.LowPart = now_ft.dwLowDateTime;
    now.HighPart = now_ft.dwHighDateTime;
    then.LowPart = data.ftLastWriteTime.dwLowDateTime;
    then.HighPart = data.ftLastWriteTime.dwHighDateTime;
    return now.QuadPart > then.QuadPart ? (long long)((now.QuadPart - then.QuadPart) / 10000000)
                                        : 0;
}

long long state_entry_time(StateFolder *folder, const char *name) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    std::wstring wide = inside(folder, name);
    if (wide.empty() || !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
        return -1;
    ULARGE_INTEGER then;
    then.LowPart = data.ftLastWriteTime.dwLowDateTime;
    then.HighPart = data.ftLastWriteTime.dwHighDateTime;
    // Counted in 100 ns steps since 1601; from 1970 on, as on POSIX, so
    // that nanoseconds fit.
    const unsigned long long since_1601 = 116444736000000000ULL;
    if (then.QuadPart < since_1601)
        return 0;
    // One second past 1970 is 10,000,000 steps, which times 100 is 1,000,000,000 ns.
    return (long long)((then.QuadPart - since_1601) * 100);
}

// Opens a file inside the folder, refusing a link of that name.
static HANDLE open_inside(StateFolder *folder, const char *name, DWORD access, DWORD share,
                          DWORD disposition) {
    std::wstring wide = inside(folder, name);
    if (wide.empty()) {
        errno = ENOENT;
        return INVALID_HANDLE_VALUE;
    }
    // The reparse flag opens a link itself, not its target, so the attributes read from the handle
    // show it. Checking the handle instead of the path leaves no gap in which the name could
    // change its meaning.
    HANDLE h = CreateFileW(wide.c_str(), access, share, NULL, disposition,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    if (h == INVALID_HANDLE_VALUE) {
        set_errno_from_system();
        return h;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
        CloseHandle(h);
        errno = EINVAL;
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

// On success the caller owns *data and releases it with free(); on failure it stays NULL.
int read_state_file(StateFolder *folder, const char *name, long max_bytes, unsigned char **data,
                    size_t *size) {
    *data = NULL;
    *size = 0;
    HANDLE h = open_inside(folder, name, GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    LARGE_INTEGER length;
    if (!GetFileSizeEx(h, &length) || length.QuadPart > max_bytes) {
        CloseHandle(h);
        errno = EINVAL;
        return 0;
    }
    // One byte more than the length: a 10-byte file gets 11, reads 10, then reads 0 and ends. If a
    // file exactly at max_bytes grows meanwhile, the extra byte fills and the check after the loop
    // refuses it.
    size_t capacity = (size_t)length.QuadPart + 1;
    std::unique_ptr<unsigned char, void (*)(void *)> bytes((unsigned char *)malloc(capacity), free);
    size_t got = 0;
    while (bytes && got < capacity) {
        DWORD n = 0;
        if (!ReadFile(h, bytes.get() + got, (DWORD)(capacity - got), &n, NULL)) {
            set_errno_from_system();
            bytes.reset();
            break;
        }
        if (n == 0)
            break;
        got += n;
    }
    CloseHandle(h);
    if (!bytes || got > (size_t)max_bytes) {
        if (bytes)
            errno = EINVAL;
        return 0;
    }
    *data = bytes.release();
    *size = got;
    return 1;
}

// The new content goes to a side file that takes the old one's place only once written and
// flushed, so a failure on the way leaves the old file as it was.
int write_state_file(StateFolder *folder, const char *name, const void *data, size_t size) {
    std::string temp = std::string(name) + ".new";
    std::wstring wide_temp = inside(folder, temp.c_str()), wide = inside(folder, name);
    if (wide.empty() || wide_temp.empty()) {
        errno = ENOENT;
        return 0;
    }
    // A side file left by an interrupted write would make CREATE_NEW fail.
    DeleteFileW(wide_temp.c_str());
    HANDLE h = open_inside(folder, temp.c_str(), GENERIC_WRITE, 0, CREATE_NEW);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    const unsigned char *p = (const unsigned char *)data;
    BOOL ok = TRUE;
    while (ok && size > 0) {
        // WriteFile takes a 32-bit count, so larger data goes in pieces of at most 1 GiB.
        DWORD chunk = size > 0x40000000 ? 0x40000000 : (DWORD)size, written = 0;
        ok = WriteFile(h, p, chunk, &written, NULL) && written == chunk;
        p += written;
        size -= written;
    }
    ok = ok && FlushFileBuffers(h);
    // Kept before CloseHandle or DeleteFileW can change it. The handle was opened without sharing,
    // so it has to be closed before the rename.
    DWORD error = ok ? 0 : GetLastError();
    CloseHandle(h);
    // MoveFileEx replaces a link of that name, not what it names.
    if (ok && !MoveFileExW(wide_temp.c_str(), wide.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = FALSE;
        error = GetLastError();
    }
    if (!ok) {
        DeleteFileW(wide_temp.c_str());
        errno = errno_for_system_error(error);
        return 0;
    }
    return 1;
}

int remove_state_file(StateFolder *folder, const char *name) {
    std::wstring wide = inside(folder, name);
    return !wide.empty() && DeleteFileW(wide.c_str());
}

int remove_state_subfolder(StateFolder *folder, const char *name) {
    std::wstring wide = inside(folder, name);
    return !wide.empty() && RemoveDirectoryW(wide.c_str());
}

// Sharing is allowed at the open, so a rival gets as far as the lock and fails there at once with
// EACCES instead of waiting. The lock covers the first byte, which works even in an empty file.
StateLock *lock_state_file(StateFolder *folder, const char *name, int create) {
    HANDLE file = open_inside(folder, name, GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              create ? OPEN_ALWAYS : OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE)
        return NULL;
    OVERLAPPED at = {};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        set_errno_from_system();
        CloseHandle(file);
        return NULL;
    }
    StateLock *lock = new StateLock;
    lock->file = file;
    return lock;
}

void unlock_state_file(StateLock *lock) {
    if (!lock)
        return;
    CloseHandle(lock->file);
    delete lock;
}

// Keeps the order of names, skipping variables that are unset or name no existing folder. A path
// too long for its slot does not raise count, so the next one overwrites it. With none found the
// result is 0 and places[0] holds a message, not a path.
int user_state_places(char places[][STATE_PATH_SIZE], int max) {
    const wchar_t *names[] = {L"LOCALAPPDATA", L"APPDATA", L"TEMP", L"TMP"};
    int count = 0;
    for (const wchar_t *name : names) {
        const wchar_t *base = _wgetenv(name);
        DWORD attributes = base && base[0] ? GetFileAttributesW(base) : INVALID_FILE_ATTRIBUTES;
        if (count < max && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            wide_to_utf8(base, places[count], STATE_PATH_SIZE))
            count++;
    }
    if (count == 0 && max > 0)
        snprintf(places[0], STATE_PATH_SIZE, "no folder for the user's data");
    return count;
}
