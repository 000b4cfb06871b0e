#include "platform/file_read_system.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

static FileReadResult kind_problem(const struct stat &st) {
    if (S_ISDIR(st.st_mode))
        return FILE_READ_FOLDER;
    return S_ISREG(st.st_mode) ? FILE_READ_DONE : FILE_READ_NOT_A_FILE;
}

static void close_keeping_errno(int fd) {
    int saved = errno;
    close(fd);
    errno = saved;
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
        close_keeping_errno(handle);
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
    close_keeping_errno(handle);
    if (fd < 0)
        *result = FILE_READ_FAILED;
    return fd;
}

int open_file_to_read(const char *path, intptr_t *handle, uint64_t *size, FileReadResult *result) {
    struct stat st;
    int fd = open_regular(path, &st, result);
    if (fd < 0)
        return 0;
    *handle = fd;
    *size = (uint64_t)st.st_size;
    return 1;
}

FileReadResult read_from_file(intptr_t handle, unsigned char *buffer, size_t want, size_t *got) {
    ssize_t n;
    do
        n = read((int)handle, buffer, want);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return FILE_READ_FAILED;
    *got = (size_t)n;
    return FILE_READ_DONE;
}

void close_read_file(intptr_t handle) {
    close_keeping_errno((int)handle);
}
