#include "platform/file_lock.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

// flock, not fcntl: its lock belongs to the open file, so a second open in
// the same process is refused too, and closing another descriptor of the
// file does not let it go.
struct FileLock {
    int fd;
};

FileLock *lock_file(const char *path) {
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return NULL;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return NULL;
    }
    FileLock *lock = (FileLock *)malloc(sizeof(FileLock));
    if (!lock) {
        close(fd);
        return NULL;
    }
    lock->fd = fd;
    return lock;
}

void unlock_file(FileLock *lock) {
    if (!lock)
        return;
    close(lock->fd);
    free(lock);
}
