/*
 * Lets one holder at a time own a file, through an exclusive lock on its first byte that lasts as
 * long as the handle in FileLock stays open. A lock held elsewhere makes lock_file return NULL at
 * once.
 */
#include "platform/file_lock.h"

#include <windows.h>

#include <errno.h>
#include <stdlib.h>

#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"

struct FileLock {
    HANDLE file;
};

FileLock *lock_file(const char *path) {
    std::wstring name;
    if (!utf8_to_wide(path, &name)) {
        errno = ENOENT;
        return NULL;
    }
    // Sharing everything lets a second opener get this far, so the byte lock alone decides who
    // holds it.
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        errno = errno_for_system_error(GetLastError());
        return NULL;
    }
    OVERLAPPED at = {};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        // Read before CloseHandle, which may change the last error.
        errno = errno_for_system_error(GetLastError());
        CloseHandle(file);
        return NULL;
    }
    FileLock *lock = (FileLock *)malloc(sizeof(FileLock));
    if (!lock) {
        CloseHandle(file);
        return NULL;
    }
    lock->file = file;
    return lock;
}

void unlock_file(FileLock *lock) {
    if (!lock)
        return;
    // Closing the handle releases the lock; the file stays.
    CloseHandle(lock->file);
    free(lock);
}
