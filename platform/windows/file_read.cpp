#include "platform/file_read.h"

#include <windows.h>

#include <errno.h>
#include <stdlib.h>

#include <string>

#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"

static FileReadResult failed_with(DWORD error) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return FILE_READ_IN_USE;
    errno = errno_for_system_error(error);
    return FILE_READ_FAILED;
}

// Reads to the end of the file, expecting expected bytes; a file that grew
// past max_bytes meanwhile is too large.
static FileReadResult read_all(HANDLE file, uint64_t expected, uint64_t max_bytes,
                               unsigned char **buffer, size_t *got,
                               void (*progress)(uint64_t done, uint64_t total)) {
    const size_t CHUNK = 1 << 20;
    size_t capacity = (size_t)expected + 1;
    *buffer = (unsigned char *)malloc(capacity);
    if (!*buffer) {
        errno = ENOMEM;
        return FILE_READ_FAILED;
    }
    for (;;) {
        if (*got == capacity) {
            if (*got > max_bytes)
                return FILE_READ_TOO_LARGE;
            size_t grown_size = capacity + CHUNK;
            if (grown_size > max_bytes + 1)
                grown_size = (size_t)max_bytes + 1;
            unsigned char *grown = (unsigned char *)realloc(*buffer, grown_size);
            if (!grown) {
                errno = ENOMEM;
                return FILE_READ_FAILED;
            }
            *buffer = grown;
            capacity = grown_size;
        }
        DWORD want = (DWORD)(capacity - *got < CHUNK ? capacity - *got : CHUNK);
        DWORD n = 0;
        if (!ReadFile(file, *buffer + *got, want, &n, NULL))
            return failed_with(GetLastError());
        if (n == 0)
            return FILE_READ_DONE;
        *got += n;
        if (progress)
            progress(*got, expected);
    }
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
    int saved = errno;
    CloseHandle(look);
    errno = saved;
    return file;
}

FileReadResult read_whole_file(const char *path, uint64_t max_bytes, unsigned char **data,
                               size_t *size, void (*progress)(uint64_t done, uint64_t total)) {
    *data = NULL;
    *size = 0;
    LARGE_INTEGER length;
    FileReadResult result;
    HANDLE file = open_regular(path, &length, &result);
    if (!file)
        return result;
    unsigned char *buffer = NULL;
    size_t got = 0;
    result = (uint64_t)length.QuadPart > max_bytes
                 ? FILE_READ_TOO_LARGE
                 : read_all(file, (uint64_t)length.QuadPart, max_bytes, &buffer, &got, progress);
    int saved = errno;
    CloseHandle(file);
    errno = saved;
    if (result != FILE_READ_DONE) {
        free(buffer);
        // The size told: the file's, or what it grew to while it was read.
        if (result == FILE_READ_TOO_LARGE)
            *size = got > (uint64_t)length.QuadPart ? got : (size_t)length.QuadPart;
        return result;
    }
    *data = buffer;
    *size = got;
    return FILE_READ_DONE;
}

FileReadResult read_file_start(const char *path, unsigned char *buffer, size_t want, size_t *got) {
    *got = 0;
    LARGE_INTEGER length;
    FileReadResult result;
    HANDLE file = open_regular(path, &length, &result);
    if (!file)
        return result;
    result = FILE_READ_DONE;
    while (*got < want) {
        DWORD n = 0;
        if (!ReadFile(file, buffer + *got, (DWORD)(want - *got), &n, NULL)) {
            result = failed_with(GetLastError());
            break;
        }
        if (n == 0)
            break;
        *got += n;
    }
    int saved = errno;
    CloseHandle(file);
    errno = saved;
    return result;
}
