#include "platform/file_lock.h"

#include <windows.h>

#include <stdlib.h>

struct FileLock {
    HANDLE file;
};

FileLock *lock_file(const char *path) {
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return NULL;
    OVERLAPPED at = {};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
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
    CloseHandle(lock->file);
    free(lock);
}
