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
#include <unistd.h>

#include <string>

namespace {

// Marks a temporary file of a save: "<name>.saving-<pid>-XXXXXX".
const char TEMP_MARK[] = ".saving-";

void set_reason(char *reason, size_t reason_size, int error) {
    if (reason && reason_size)
        snprintf(reason, reason_size, "%s", strerror(error));
}

std::string folder_of(const std::string &path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that path finally names, following symbolic links (also one
// that points to a file not made yet). 0 with errno on a loop or an
// unreadable link.
int resolve_links(const char *path, std::string *out) {
    std::string current = path;
    for (int hops = 0; hops < 40; hops++) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *out = current;
            return 1;
        }
        char target[PATH_MAX];
        ssize_t n = readlink(current.c_str(), target, sizeof(target) - 1);
        if (n < 0)
            return 0;
        target[n] = 0;
        if (target[0] == '/')
            current = target;
        else
            current = folder_of(current) + "/" + target;
    }
    errno = ELOOP;
    return 0;
}

// Whether the file may be written over: it is writable or not there yet.
// Replacing it by a rename would otherwise also succeed on a file that the
// user made read-only.
int may_replace(const char *path) {
    int fd = open(path, O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
        close(fd);
        return 1;
    }
    return errno == ENOENT;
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
// longer running (it crashed mid-save).
void remove_stale_temporaries(const std::string &folder, const std::string &name) {
    std::string prefix = name + TEMP_MARK;
    DIR *d = opendir(folder.c_str());
    if (!d)
        return;
    while (struct dirent *e = readdir(d)) {
        if (strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        char *end = NULL;
        long pid = strtol(e->d_name + prefix.size(), &end, 10);
        if (!end || *end != '-' || strlen(end + 1) != 6 || pid <= 0)
            continue;
        if (pid == (long)getpid() || (kill((pid_t)pid, 0) != 0 && errno == ESRCH))
            unlink((folder + "/" + e->d_name).c_str());
    }
    closedir(d);
}

// The old file's permissions, owner and group go to the new one; a new file
// gets what a newly created file would.
int copy_attributes(int fd, const char *target) {
    struct stat st;
    if (stat(target, &st) != 0) {
        mode_t mask = umask(0);
        umask(mask);
        return fchmod(fd, 0666 & ~mask) == 0;
    }
    // Owner and group only where allowed: an ordinary user can give the
    // file only one of their own groups, and no other owner.
    if (fchown(fd, st.st_uid, st.st_gid) != 0)
        (void)!fchown(fd, (uid_t)-1, st.st_gid);
    return fchmod(fd, st.st_mode & 07777) == 0;
}

void sync_folder(const std::string &folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

int replace_file_contents(const char *path, const unsigned char *data, size_t size, char *reason,
                          size_t reason_size) {
    std::string target;
    if (!resolve_links(path, &target)) {
        set_reason(reason, reason_size, errno);
        return 0;
    }
    if (!may_replace(target.c_str())) {
        set_reason(reason, reason_size, errno);
        return 0;
    }
    std::string folder = folder_of(target), name = name_of(target);
    remove_stale_temporaries(folder, name);
    std::string temp = folder + "/" + name + TEMP_MARK + std::to_string((long)getpid()) + "-XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        set_reason(reason, reason_size, errno);
        return 0;
    }
    int ok = write_all(fd, data, size) && fsync(fd) == 0 && copy_attributes(fd, target.c_str());
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = 0;
        error = errno;
    }
    if (ok && rename(temp.c_str(), target.c_str()) != 0) {
        ok = 0;
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        set_reason(reason, reason_size, error);
        return 0;
    }
    sync_folder(folder);
    return 1;
}
