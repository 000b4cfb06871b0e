#include "platform/file_replace.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <deque>
#include <string>

namespace {

// Marks a temporary file of a save: "<name>.saving-<pid>-XXXXXX".
const char TEMP_MARK[] = ".saving-";
// As many links as the system itself follows in one path.
const int MAX_LINK_HOPS = 40;

// Short enough for one line of a message at the window's smallest size.
const char PLANTED_LINK[] = "It is another user's link in a shared folder.";

int fail_with(char *reason, size_t reason_size, const char *text) {
    if (reason && reason_size)
        snprintf(reason, reason_size, "%s", text);
    return 0;
}

int fail_errno(char *reason, size_t reason_size, int error) {
    return fail_with(reason, reason_size, strerror(error));
}

// Why something other than a regular file is not replaced; NULL for a file.
const char *kind_problem(const struct stat &st) {
    if (S_ISREG(st.st_mode))
        return NULL;
    if (S_ISDIR(st.st_mode))
        return "It is a folder, not a file.";
    if (S_ISFIFO(st.st_mode))
        return "It is a pipe (FIFO), not a file.";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return "It is a device, not a file.";
    if (S_ISSOCK(st.st_mode))
        return "It is a socket, not a file.";
    return "It is not a file.";
}

// A link in a folder that everybody may write to and whose sticky bit keeps
// each user's names their own is followed only when it is the user's or the
// folder owner's: anyone else may have put it there to redirect the save.
int link_may_be_followed(int folder_fd, const struct stat &link) {
    struct stat folder;
    if (fstat(folder_fd, &folder) != 0)
        return 0;
    int shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// The file a save goes to: a name in a folder held open, so that what was
// checked is what is written, however the path's folders change meanwhile.
struct Target {
    int folder_fd = -1; // opened without following its last step
    std::string name;
    int exists = 0;
    struct stat st; // the file as it was checked, when it exists
};

void push_steps(std::deque<std::string> *steps, const std::string &path) {
    std::deque<std::string> found;
    size_t at = 0;
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        if (end > at)
            found.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    steps->insert(steps->begin(), found.begin(), found.end());
}

int open_root(const char *path) {
    return open(path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Follows the link fd, found in folder on the way: the steps of its target
// go first among those left. 1, or 0 with the reason and folder closed.
int follow_link(int *folder, int fd, const struct stat &link, int *hops,
                std::deque<std::string> *steps, char *reason, size_t reason_size) {
    const char *refusal = ++*hops > MAX_LINK_HOPS                ? strerror(ELOOP)
                          : !link_may_be_followed(*folder, link) ? PLANTED_LINK
                                                                 : NULL;
    char target[PATH_MAX];
    ssize_t n = refusal ? -1 : readlinkat(fd, "", target, sizeof(target) - 1);
    int error = n == 0 ? ENOENT : errno;
    close(fd);
    if (refusal || n <= 0) {
        close(*folder);
        return fail_with(reason, reason_size, refusal ? refusal : strerror(error));
    }
    target[n] = 0;
    if (target[0] == '/') {
        close(*folder);
        *folder = open_root(target);
        if (*folder < 0)
            return fail_errno(reason, reason_size, errno);
    }
    push_steps(steps, target);
    return 1;
}

// The folder a walk of path starts in, with the steps to take from there.
// -1 with the reason for a path that names no file.
int start_walk(const char *path, std::deque<std::string> *steps, char *reason, size_t reason_size) {
    size_t length = strlen(path);
    if (length == 0)
        return fail_errno(reason, reason_size, ENOENT) - 1;
    if (path[length - 1] == '/')
        return fail_with(reason, reason_size, "It is a folder, not a file.") - 1;
    push_steps(steps, path);
    int folder = open_root(path);
    if (folder < 0)
        fail_errno(reason, reason_size, errno);
    return folder;
}

// Walks path one name at a time, links included, as the system would, but
// checking each link before it is followed. 1 with the target; else 0
// with the reason.
int find_target(const char *path, Target *t, char *reason, size_t reason_size) {
    std::deque<std::string> steps;
    int folder = start_walk(path, &steps, reason, reason_size);
    int hops = 0, error = 0;
    while (folder >= 0 && !steps.empty()) {
        std::string step = steps.front();
        steps.pop_front();
        int last = steps.empty();
        // Only a last step can be the file; "." and ".." are folders.
        int may_be_file = last && step != "." && step != "..";
        int fd = openat(folder, step.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0) {
            error = errno;
            if (fd >= 0)
                close(fd);
            if (error != ENOENT || !may_be_file)
                break;
            // A name not taken yet: the file to make.
            t->folder_fd = folder;
            t->name = step;
            return 1;
        }
        if (S_ISLNK(st.st_mode)) {
            if (!follow_link(&folder, fd, st, &hops, &steps, reason, reason_size))
                return 0;
        } else if (may_be_file) {
            close(fd);
            t->folder_fd = folder;
            t->name = step;
            t->exists = 1;
            t->st = st;
            return 1;
        } else if (!S_ISDIR(st.st_mode)) {
            close(fd);
            error = ENOTDIR;
            break;
        } else {
            close(folder);
            folder = fd;
        }
    }
    if (folder < 0)
        return 0;
    close(folder);
    // Ending on a folder ("/", "..") names no file either.
    return error ? fail_errno(reason, reason_size, error)
                 : fail_with(reason, reason_size, "It is a folder, not a file.");
}

// The folder opened for reading and syncing, which a folder reached by path
// only is not; the path-only one where the folder may not be read.
void open_folder_fully(Target *t) {
    int fd = openat(t->folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        close(t->folder_fd);
        t->folder_fd = fd;
    }
}

int write_all(int fd, const unsigned char *data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return 0;
        if (n == 0) {
            errno = EIO;
            return 0;
        }
        data += n;
        size -= (size_t)n;
    }
    return 1;
}

// Removes temporary files of earlier saves of this file whose editor is no
// longer running (it crashed mid-save); only the user's own.
void remove_stale_temporaries(const Target &t) {
    std::string prefix = t.name + TEMP_MARK;
    int fd = openat(t.folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *d = fd >= 0 ? fdopendir(fd) : NULL;
    if (!d) {
        if (fd >= 0)
            close(fd);
        return;
    }
    while (struct dirent *e = readdir(d)) {
        if (strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        char *end = NULL;
        long pid = strtol(e->d_name + prefix.size(), &end, 10);
        if (!end || *end != '-' || strlen(end + 1) != 6 || pid <= 0)
            continue;
        struct stat st;
        if (fstatat(t.folder_fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != geteuid())
            continue;
        if (pid == (long)getpid() || (kill((pid_t)pid, 0) != 0 && errno == ESRCH))
            unlinkat(t.folder_fd, e->d_name, 0);
    }
    closedir(d);
}

// A new file beside the target, for this user only until it is whole.
int make_temporary(const Target &t, std::string *name) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned seed = (unsigned)now.tv_nsec ^ ((unsigned)getpid() * 2654435761u);
    for (int attempt = 0; attempt < 100; attempt++) {
        seed = seed * 1103515245u + 12345u;
        char tail[7];
        unsigned bits = seed;
        for (int i = 0; i < 6; i++, bits /= 36)
            tail[i] = letters[bits % 36];
        tail[6] = 0;
        *name = t.name + TEMP_MARK + std::to_string((long)getpid()) + "-" + tail;
        int fd = openat(t.folder_fd, name->c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The old file's permissions, owner and group go to the new one; a new file
// gets what a newly created file would.
int copy_attributes(int fd, const Target &t) {
    if (!t.exists) {
        mode_t mask = umask(0);
        umask(mask);
        return fchmod(fd, 0666 & ~mask) == 0;
    }
    // Owner and group only where allowed: an ordinary user can give the
    // file only one of their own groups, and no other owner.
    if (fchown(fd, t.st.st_uid, t.st.st_gid) != 0)
        (void)!fchown(fd, (uid_t)-1, t.st.st_gid);
    return fchmod(fd, t.st.st_mode & 07777) == 0;
}

// Puts the temporary file in the target's place. What it replaces is looked
// at once it is out of the way, and put back unless it is a regular file,
// so that nothing that took the target's place meanwhile is lost; a name
// that was free must still be. 1, or 0 with the reason.
int put_in_place(const Target &t, const std::string &temp, char *reason, size_t reason_size) {
    const char *name = t.name.c_str();
    int dir = t.folder_fd;
    if (!t.exists) {
        if (renameat2(dir, temp.c_str(), dir, name, RENAME_NOREPLACE) == 0)
            return 1;
        if (errno == EEXIST)
            return fail_with(reason, reason_size, "Another program took the name meanwhile.");
    } else if (renameat2(dir, temp.c_str(), dir, name, RENAME_EXCHANGE) == 0) {
        struct stat st;
        const char *problem = fstatat(dir, temp.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0
                                  ? "It changed while it was written."
                                  : kind_problem(st);
        if (!problem) {
            unlinkat(dir, temp.c_str(), 0);
            return 1;
        }
        renameat2(dir, temp.c_str(), dir, name, RENAME_EXCHANGE);
        return fail_with(reason, reason_size, problem);
    }
    // A file system that cannot swap or keep names in one step: looked at
    // once more right before the plain rename.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return fail_errno(reason, reason_size, errno);
    struct stat st;
    if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        const char *problem =
            S_ISLNK(st.st_mode) ? "It changed while it was written." : kind_problem(st);
        if (problem)
            return fail_with(reason, reason_size, problem);
    } else if (errno != ENOENT) {
        return fail_errno(reason, reason_size, errno);
    }
    if (renameat(dir, temp.c_str(), dir, name) != 0)
        return fail_errno(reason, reason_size, errno);
    return 1;
}

int write_beside(const Target &t, const unsigned char *data, size_t size, char *reason,
                 size_t reason_size) {
    remove_stale_temporaries(t);
    std::string temp;
    int fd = make_temporary(t, &temp);
    if (fd < 0)
        return fail_errno(reason, reason_size, errno);
    int ok = write_all(fd, data, size) && fsync(fd) == 0 && copy_attributes(fd, t);
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = 0;
        error = errno;
    }
    if (!ok) {
        unlinkat(t.folder_fd, temp.c_str(), 0);
        return fail_errno(reason, reason_size, error);
    }
    if (!put_in_place(t, temp, reason, reason_size)) {
        unlinkat(t.folder_fd, temp.c_str(), 0);
        return 0;
    }
    fsync(t.folder_fd);
    return 1;
}

} // namespace

int replace_file_contents(const char *path, const unsigned char *data, size_t size, char *reason,
                          size_t reason_size) {
    Target t;
    if (!find_target(path, &t, reason, reason_size))
        return 0;
    open_folder_fully(&t);
    const char *problem = t.exists ? kind_problem(t.st) : NULL;
    int ok = 0;
    if (problem)
        fail_with(reason, reason_size, problem);
    // A file the user made read-only is not written over, although the
    // rename would succeed; nothing is opened to find that out.
    else if (t.exists && faccessat(t.folder_fd, t.name.c_str(), W_OK, AT_EACCESS) != 0)
        fail_errno(reason, reason_size, errno);
    else
        ok = write_beside(t, data, size, reason, reason_size);
    close(t.folder_fd);
    return ok;
}
