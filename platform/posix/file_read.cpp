#include "platform/file_read.h"

#include <errno.h>
#include <fcntl.h>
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

FileReadResult read_whole_file(const char *path, uint64_t max_bytes, unsigned char **data,
                               size_t *size, void (*progress)(uint64_t done, uint64_t total)) {
    *data = NULL;
    *size = 0;
    // A device is not even opened: opening some has effects of its own.
    struct stat st;
    if (stat(path, &st) != 0)
        return FILE_READ_FAILED;
    FileReadResult kind = kind_problem(st);
    if (kind != FILE_READ_DONE)
        return kind;
    // Without waiting, in case a pipe took the file's place meanwhile; what
    // was opened is looked at again.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return FILE_READ_FAILED;
    unsigned char *buffer = NULL;
    size_t got = 0;
    FileReadResult result = fstat(fd, &st) == 0 ? kind_problem(st) : FILE_READ_FAILED;
    if (result == FILE_READ_DONE && (uint64_t)st.st_size > max_bytes)
        result = FILE_READ_TOO_LARGE;
    if (result == FILE_READ_DONE)
        result = read_all(fd, (uint64_t)st.st_size, max_bytes, &buffer, &got, progress);
    int saved = errno;
    close(fd);
    errno = saved;
    if (result != FILE_READ_DONE) {
        free(buffer);
        return result;
    }
    *data = buffer;
    *size = got;
    return FILE_READ_DONE;
}
