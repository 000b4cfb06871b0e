#include "platform/file_read.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

static FileReadResult kind_problem(const struct stat &st) {
    if (S_ISDIR(st.st_mode))
        return FILE_READ_FOLDER;
    return S_ISREG(st.st_mode) ? FILE_READ_DONE : FILE_READ_NOT_A_FILE;
}

// Reads to the end of fd, expecting expected bytes; a file that grew past
// max_bytes meanwhile is too large.
static FileReadResult read_all(int fd, uint64_t expected, uint64_t max_bytes,
                               unsigned char **buffer, size_t *got,
                               void (*progress)(uint64_t done, uint64_t total)) {
    const size_t CHUNK = 1 << 20;
    // One byte more than expected, to see a file that grew.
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
        size_t want = capacity - *got < CHUNK ? capacity - *got : CHUNK;
        ssize_t n = read(fd, *buffer + *got, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FILE_READ_FAILED;
        if (n == 0)
            return FILE_READ_DONE;
        *got += (size_t)n;
        if (progress)
            progress(*got, expected);
    }
}

// Opens the regular file at path for reading. Anything else is refused
// without being opened for reading (opening a device or a pipe may have
// effects, or wait): what path names is looked at through a handle that
// reads nothing, and that very file is then opened. -1 with the result.
static int open_regular(const char *path, struct stat *st, FileReadResult *result) {
    *result = FILE_READ_FAILED;
    int handle = open(path, O_PATH | O_CLOEXEC);
    if (handle < 0)
        return -1;
    if (fstat(handle, st) != 0 || (*result = kind_problem(*st)) != FILE_READ_DONE) {
        if (*result == FILE_READ_DONE)
            *result = FILE_READ_FAILED;
        int saved = errno;
        close(handle);
        errno = saved;
        return -1;
    }
    char through[64];
    snprintf(through, sizeof(through), "/proc/self/fd/%d", handle);
    int fd = open(through, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Without /proc, by the name again; what was opened must be the file
    // looked at.
    struct stat opened;
    if (fd < 0 && errno == ENOENT) {
        fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0 && (fstat(fd, &opened) != 0 || opened.st_dev != st->st_dev ||
                        opened.st_ino != st->st_ino)) {
            close(fd);
            fd = -1;
            errno = EAGAIN;
        }
    }
    int saved = errno;
    close(handle);
    errno = saved;
    if (fd < 0)
        *result = FILE_READ_FAILED;
    return fd;
}

FileReadResult read_whole_file(const char *path, uint64_t max_bytes, unsigned char **data,
                               size_t *size, void (*progress)(uint64_t done, uint64_t total)) {
    *data = NULL;
    *size = 0;
    struct stat st;
    FileReadResult result;
    int fd = open_regular(path, &st, &result);
    if (fd < 0)
        return result;
    unsigned char *buffer = NULL;
    size_t got = 0;
    result = (uint64_t)st.st_size > max_bytes
                 ? FILE_READ_TOO_LARGE
                 : read_all(fd, (uint64_t)st.st_size, max_bytes, &buffer, &got, progress);
    int saved = errno;
    close(fd);
    errno = saved;
    if (result != FILE_READ_DONE) {
        free(buffer);
        // The size told: the file's, or what it grew to while it was read.
        if (result == FILE_READ_TOO_LARGE)
            *size = got > (uint64_t)st.st_size ? got : (size_t)st.st_size;
        return result;
    }
    *data = buffer;
    *size = got;
    return FILE_READ_DONE;
}

FileReadResult read_file_start(const char *path, unsigned char *buffer, size_t want, size_t *got) {
    *got = 0;
    struct stat st;
    FileReadResult result;
    int fd = open_regular(path, &st, &result);
    if (fd < 0)
        return result;
    result = FILE_READ_DONE;
    while (*got < want) {
        ssize_t n = read(fd, buffer + *got, want - *got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            result = FILE_READ_FAILED;
        if (n <= 0)
            break;
        *got += (size_t)n;
    }
    int saved = errno;
    close(fd);
    errno = saved;
    return result;
}
