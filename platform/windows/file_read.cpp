#include "platform/file_read_system.h"

#include <windows.h>

#include <errno.h>

#include <string>

#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"

static FileReadResult failed_with(DWORD error) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return FILE_READ_IN_USE;
    errno = errno_for_system_error(error);
    return FILE_READ_FAILED;
}

static void close_keeping_errno(HANDLE handle) {
    int saved = errno;
    CloseHandle(handle);
    errno = saved;
}

// Opens the disk file at path for reading. What is not one is refused
// without being opened for reading: the name is opened for no access at
// all (a device or a pipe opened to be read may wait or lose data), looked
// at, and only that very file is then opened for reading. NULL with the
// result.
static HANDLE open_regular(const char *path, LARGE_INTEGER *length, FileReadResult *result) {
    std::wstring name;
    if (!utf8_to_wide(path, &name)) {
        errno = ENOENT;
        *result = FILE_READ_FAILED;
        return NULL;
    }
    const DWORD SHARE = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE look =
        CreateFileW(name.c_str(), 0, SHARE, NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (look == INVALID_HANDLE_VALUE) {
        *result = failed_with(GetLastError());
        return NULL;
    }
    // Devices (CON, NUL, COM1) and pipes open like files; only a file on a
    // disk is read.
    BY_HANDLE_FILE_INFORMATION info;
    HANDLE file = NULL;
    *result = FILE_READ_DONE;
    if (GetFileType(look) != FILE_TYPE_DISK)
        *result = FILE_READ_NOT_A_FILE;
    else if (!GetFileInformationByHandle(look, &info))
        *result = failed_with(GetLastError());
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        *result = FILE_READ_FOLDER;
    else if (!GetFileSizeEx(look, length))
        *result = failed_with(GetLastError());
    if (*result == FILE_READ_DONE) {
        file = ReOpenFile(look, GENERIC_READ, SHARE, FILE_FLAG_SEQUENTIAL_SCAN);
        if (file == INVALID_HANDLE_VALUE) {
            file = NULL;
            *result = failed_with(GetLastError());
        }
    }
    close_keeping_errno(look);
    return file;
}

int open_file_to_read(const char *path, intptr_t *handle, uint64_t *size, FileReadResult *result) {
    LARGE_INTEGER length;
    HANDLE file = open_regular(path, &length, result);
    if (!file)
        return 0;
    *handle = (intptr_t)file;
    *size = (uint64_t)length.QuadPart;
    return 1;
}

FileReadResult read_from_file(intptr_t handle, unsigned char *buffer, size_t want, size_t *got) {
    // ReadFile counts in DWORDs; a chunk or a file's start is far less.
    const size_t MOST = 1u << 30;
    DWORD n = 0;
    if (!ReadFile((HANDLE)handle, buffer, (DWORD)(want < MOST ? want : MOST), &n, NULL))
        return failed_with(GetLastError());
    *got = n;
    return FILE_READ_DONE;
}

void close_read_file(intptr_t handle) {
    close_keeping_errno((HANDLE)handle);
}
