/*
 * Keeps a user's state files in folders that are that user's own and that the mode bits let nobody
 * else write to. user_state_places gives candidate parent folders, and open_state_folder checks
 * one of them, makes the named folder in it and holds it open. File, listing and lock calls then
 * work relative to that held descriptor, so a path renamed or replaced later does not lead them
 * elsewhere. Files are replaced whole through a temporary name, and locks last as long as their
 * own open descriptor.
 */
#include "platform/state_folder.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <memory>
#include <string>

// The descriptor is owned here until close_state_folder. The path is only text for messages and
// for state_folder_path; no file is opened through it.
struct StateFolder {
    int fd;
    std::string path;
};

// The open descriptor is the lock: closing it lets the lock go.
struct StateLock {
    int fd;
};

static void set_reason(char *reason, size_t size, const std::string &path, const char *why) {
    if (reason && size)
        snprintf(reason, size, "%s: %s", path.c_str(), why);
}

// A place others may write to is safe only when it is the system's with the
// sticky bit, where nobody can rename or remove what another user made.
static int place_is_safe(const struct stat &st) {
    if (!S_ISDIR(st.st_mode))
        return 0;
    // Root is accepted as owner besides the user, since shared places such as /tmp belong to it.
    if (st.st_uid != geteuid() && st.st_uid != 0)
        return 0;
    // Root's /tmp with mode 1777 passes by its sticky bit, and a 0755 folder passes because
    // neither write bit is set. A 0777 folder fails, and so does a 1777 folder owned by the user.
    return !(st.st_mode & (S_IWGRP | S_IWOTH)) || (st.st_uid == 0 && (st.st_mode & S_ISVTX));
}

// What makes a folder of ours unfit, or none: it must be a real folder of
// this user's that nobody else can write to.
static const char *folder_problem(const struct stat &st) {
    if (!S_ISDIR(st.st_mode))
        return "it is not a folder";
    // Stricter than place_is_safe: even a folder of root's is refused here.
    if (st.st_uid != geteuid())
        return "it belongs to another user";
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return "other users can change it";
    return NULL;
}

static StateFolder *open_checked(int parent_fd, const std::string &parent_path, const char *name,
                                 char *reason, size_t reason_size) {
    std::string path = parent_path + "/" + name;
    // The name is looked up in the parent already held open, and O_NOFOLLOW refuses a link in its
    // last part.
    int fd = openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // O_NOFOLLOW on a link: ELOOP, which says nothing to a user.
        set_reason(reason, reason_size, path,
                   errno == ELOOP || errno == ENOTDIR ? "it is not a folder" : strerror(errno));
        return NULL;
    }
    struct stat st;
    // The check reads the opened descriptor, not the name, so the folder judged is the very one
    // that is used afterwards.
    const char *problem = fstat(fd, &st) != 0 ? strerror(errno) : folder_problem(st);
    if (problem) {
        close(fd);
        set_reason(reason, reason_size, path, problem);
        // Set last, because close and the message formatting may change errno.
        errno = EACCES;
        return NULL;
    }
    StateFolder *folder = new StateFolder;
    folder->fd = fd;
    folder->path = path;
    return folder;
}

StateFolder *open_state_folder(const char *place, const char *name, char *reason,
                               size_t reason_size) {
    // Links are followed here, unlike in open_checked: the checks below judge the folder that the
    // place leads to.
    int place_fd = open(place, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (place_fd < 0) {
        set_reason(reason, reason_size, place, strerror(errno));
        return NULL;
    }
    struct stat st;
    if (fstat(place_fd, &st) != 0 || !place_is_safe(st)) {
        close(place_fd);
        set_reason(reason, reason_size, place, "other users can change it");
        errno = EACCES;
        return NULL;
    }
    // A folder that exists already is no failure. Old or new, it goes through the same checks in
    // open_checked.
    if (mkdirat(place_fd, name, 0700) != 0 && errno != EEXIST) {
        set_reason(reason, reason_size, std::string(place) + "/" + name, strerror(errno));
        close(place_fd);
        return NULL;
    }
    StateFolder *folder = open_checked(place_fd, place, name, reason, reason_size);
    close(place_fd);
    return folder;
}

StateFolder *open_state_subfolder(StateFolder *folder, const char *name, char *reason,
                                  size_t reason_size) {
    // Nothing is made here: a missing subfolder is a failure, and one that exists must pass the
    // same checks as its parent.
    return open_checked(folder->fd, folder->path, name, reason, reason_size);
}

int make_state_subfolder(StateFolder *folder, const char *prefix, char *name, size_t size) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned seed = (unsigned)getpid() * 2654435761u ^ (unsigned)time(NULL);
    for (int attempt = 0; attempt < 100; attempt++) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        // The clock is mixed in on each attempt, so that a retry after a taken name tries another.
        seed = seed * 1103515245u + 12345u + (unsigned)now.tv_nsec;
        char tail[7];
        unsigned bits = seed;
        // Six base-36 digits, lowest first: bits of 38 gives 38 % 36 = 2, 'c', then 1, 'b', then
        // four times 'a', so "cbaaaa".
        for (int i = 0; i < 6; i++, bits /= 36)
            tail[i] = letters[bits % 36];
        tail[6] = 0;
        // The buffer must hold the prefix, six letters and the closing zero: a prefix of 2 needs a
        // size of at least 9.
        if ((size_t)snprintf(name, size, "%s%s", prefix, tail) >= size) {
            errno = ENAMETOOLONG;
            return 0;
        }
        // Making the folder is also the test that the name is free, so two processes cannot both
        // get the same one.
        if (mkdirat(folder->fd, name, 0700) == 0)
            return 1;
        if (errno != EEXIST)
            return 0;
    }
    errno = EEXIST;
    return 0;
}

void close_state_folder(StateFolder *folder) {
    if (!folder)
        return;
    close(folder->fd);
    delete folder;
}

const char *state_folder_path(const StateFolder *folder) {
    return folder->path.c_str();
}

int list_state_folder(StateFolder *folder,
                      void (*visit)(const char *name, int is_folder, void *param), void *param) {
    // Opened anew because closedir closes the descriptor it was given; folder->fd must stay open,
    // and each listing must start from the beginning.
    int fd = openat(folder->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *d = fd >= 0 ? fdopendir(fd) : NULL;
    if (!d) {
        if (fd >= 0)
            close(fd);
        return 0;
    }
    while (struct dirent *e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        struct stat st;
        // A link to a folder counts as no folder. An entry that vanished since readdir is still
        // visited, with is_folder 0.
        int is_folder =
            fstatat(folder->fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        visit(e->d_name, is_folder, param);
    }
    closedir(d);
    return 1;
}

long long state_entry_age(StateFolder *folder, const char *name) {
    struct stat st;
    if (fstatat(folder->fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    long long age = (long long)time(NULL) - (long long)st.st_mtime;
    // A file time ahead of the clock gives 0, which leaves -1 to mean that the entry could not be
    // read.
    return age < 0 ? 0 : age;
}

long long state_entry_time(StateFolder *folder, const char *name) {
    struct stat st;
    if (fstatat(folder->fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    // Nanoseconds since the epoch: 2 seconds and 5 nanoseconds give 2000000005.
    return (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

int read_state_file(StateFolder *folder, const char *name, long max_bytes, unsigned char **data,
                    size_t *size) {
    *data = NULL;
    *size = 0;
    // Without O_NONBLOCK, opening a named pipe would wait for a writer before the check for a
    // regular file could refuse it.
    int fd = openat(folder->fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > max_bytes) {
        close(fd);
        errno = EINVAL;
        return 0;
    }
    // One byte more than allowed, to see a file that grew meanwhile.
    size_t capacity = (size_t)st.st_size + 1;
    // malloc, since on success the buffer passes to the caller, who must release it with free. An
    // empty file still gets one byte, so its data is not NULL.
    std::unique_ptr<unsigned char, void (*)(void *)> bytes((unsigned char *)malloc(capacity), free);
    size_t got = 0;
    // A read may return less than asked, so it repeats until the end of the file or a full buffer.
    // With a size and a limit of 10, the capacity is 11, and an eleventh byte means refusal.
    while (bytes && got < capacity) {
        ssize_t n = read(fd, bytes.get() + got, capacity - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            bytes.reset();
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    // Kept before close, which may overwrite the cause of a failed read.
    int error = errno;
    close(fd);
    if (!bytes || got > (size_t)max_bytes) {
        errno = bytes ? EINVAL : error;
        return 0;
    }
    *data = bytes.release();
    *size = got;
    return 1;
}

static int write_all(int fd, const unsigned char *data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so the caller is given one.
            if (n == 0)
                errno = EIO;
            return 0;
        }
        data += n;
        size -= (size_t)n;
    }
    return 1;
}

int write_state_file(StateFolder *folder, const char *name, const void *data, size_t size) {
    std::string temp = std::string(name) + ".new";
    // A temporary name left by a crash, or planted as a link, goes first.
    unlinkat(folder->fd, temp.c_str(), 0);
    int fd = openat(folder->fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0600);
    if (fd < 0)
        return 0;
    // The bytes must reach the disk before the rename; otherwise a crash could leave the final
    // name on an incomplete file.
    int ok = write_all(fd, (const unsigned char *)data, size) && fsync(fd) == 0;
    int error = errno;
    // Some file systems report a failed write only at close, so this too stops the rename.
    if (close(fd) != 0 && ok) {
        ok = 0;
        error = errno;
    }
    // The rename replaces the old file, or a link of that name, whole.
    if (ok && renameat(folder->fd, temp.c_str(), folder->fd, name) != 0) {
        ok = 0;
        error = errno;
    }
    if (!ok) {
        unlinkat(folder->fd, temp.c_str(), 0);
        errno = error;
        return 0;
    }
    // Syncing the folder makes the rename itself last through a crash. The new file is in place by
    // now, so the result does not change the answer.
    fsync(folder->fd);
    return 1;
}

int remove_state_file(StateFolder *folder, const char *name) {
    return unlinkat(folder->fd, name, 0) == 0;
}

int remove_state_subfolder(StateFolder *folder, const char *name) {
    // AT_REMOVEDIR removes only an empty folder, so its entries must go first.
    return unlinkat(folder->fd, name, AT_REMOVEDIR) == 0;
}

StateLock *lock_state_file(StateFolder *folder, const char *name, int create) {
    int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0);
    int fd = openat(folder->fd, name, flags, 0600);
    if (fd < 0)
        return NULL;
    // flock, not fcntl: its lock belongs to the open file, so a second open
    // in the same process is refused too.
    struct stat st;
    // LOCK_NB makes a lock held elsewhere an immediate NULL instead of a wait.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        close(fd);
        errno = error;
        return NULL;
    }
    StateLock *lock = new StateLock;
    lock->fd = fd;
    return lock;
}

void unlock_state_file(StateLock *lock) {
    if (!lock)
        return;
    // The file itself stays in the folder, ready for the next lock.
    close(lock->fd);
    delete lock;
}

// Makes path and every missing folder above it. 1 when path is a folder.
static int make_folders(char *path) {
    // Starts past the leading slash and cuts the path at each later one: "/a/b" makes "/a" here
    // and "/a/b" after the loop. Each slash is put back before a failure can return.
    for (char *p = path + 1; *p; p++) {
        if (*p != '/')
            continue;
        *p = 0;
        int ok = mkdir(path, 0700) == 0 || errno == EEXIST;
        *p = '/';
        if (!ok)
            return 0;
    }
    if (mkdir(path, 0700) != 0 && errno != EEXIST)
        return 0;
    // EEXIST may also mean a plain file of that name, which only this check tells apart.
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// A place of the user's own (path, when it is a whole absolute path), added
// once its folders are made.
static void add_own_place(const char *path, char places[][STATE_PATH_SIZE], int max, int *count) {
    if (*count < max && path && path[0] == '/' && strlen(path) < STATE_PATH_SIZE) {
        snprintf(places[*count], STATE_PATH_SIZE, "%s", path);
        // The slot counts only once its folders exist; otherwise the next candidate overwrites it.
        if (make_folders(places[*count]))
            (*count)++;
    }
}

// A folder of this user's own inside the shared folder base
// ("/tmp/user-1000"), which the checks of open_state_folder refuse when
// someone else made it.
static void add_shared_place(const char *base, char places[][STATE_PATH_SIZE], int max,
                             int *count) {
    char path[STATE_PATH_SIZE];
    if (!base || base[0] != '/' || *count >= max ||
        (size_t)snprintf(path, sizeof(path), "%s/user-%lu", base, (unsigned long)geteuid()) >=
            sizeof(path))
        return;
    struct stat st;
    // lstat does not follow a link, so one waiting under this name is not added.
    if ((mkdir(path, 0700) == 0 || errno == EEXIST) && lstat(path, &st) == 0 && S_ISDIR(st.st_mode))
        snprintf(places[(*count)++], STATE_PATH_SIZE, "%s", path);
}

// Places come in order of preference, the user's own before the shared ones. Repeats are kept: a
// TMPDIR of "/tmp" can list the same folder twice.
int user_state_places(char places[][STATE_PATH_SIZE], int max) {
    int count = 0;
    add_own_place(getenv("XDG_STATE_HOME"), places, max, &count);
    const char *home = getenv("HOME");
    char path[STATE_PATH_SIZE];
    if (home && home[0] == '/' &&
        (size_t)snprintf(path, sizeof(path), "%s/.local/state", home) < sizeof(path))
        add_own_place(path, places, max, &count);
    const char *shared[] = {getenv("XDG_RUNTIME_DIR"), getenv("TMPDIR"), "/tmp"};
    for (const char *base : shared)
        add_shared_place(base, places, max, &count);
    // With a count of 0, the first slot holds a message instead of a path, so callers must look at
    // the count first.
    if (count == 0 && max > 0)
        snprintf(places[0], STATE_PATH_SIZE, "no folder for the user's state: %s",
                 strerror(errno ? errno : ENOENT));
    return count;
}
