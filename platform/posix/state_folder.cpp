#include "platform/state_folder.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int make_private_folder(const char *path) {
    if (mkdir(path, 0700) != 0 && errno != EEXIST)
        return 0;
    // A name that someone else made, or that is not a folder, is not used.
    struct stat st;
    if (lstat(path, &st) != 0)
        return 0;
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        errno = EACCES;
        return 0;
    }
    return 1;
}

// Makes path and every missing folder above it. 1 when path is a folder.
static int make_folders(char *path) {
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
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

static int usable(const char *path) {
    return access(path, W_OK | X_OK) == 0;
}

static int try_folder(char *out, size_t size, const char *folder) {
    if (!folder || folder[0] != '/' || strlen(folder) >= size)
        return 0;
    snprintf(out, size, "%s", folder);
    return make_folders(out) && usable(out);
}

int user_state_folder(char *out, size_t size) {
    char path[4096];
    if (try_folder(out, size, getenv("XDG_STATE_HOME")))
        return 1;
    const char *home = getenv("HOME");
    if (home && home[0] == '/') {
        snprintf(path, sizeof(path), "%s/.local/state", home);
        if (try_folder(out, size, path))
            return 1;
    }
    // Shared folders: a name of this user's own, which must be this user's.
    const char *shared[] = {getenv("XDG_RUNTIME_DIR"), getenv("TMPDIR"), "/tmp"};
    int err = errno;
    for (const char *base : shared) {
        if (!base || base[0] != '/')
            continue;
        snprintf(path, sizeof(path), "%s/user-%lu", base, (unsigned long)geteuid());
        if (strlen(path) < size && make_private_folder(path) && usable(path)) {
            snprintf(out, size, "%s", path);
            return 1;
        }
        err = errno;
    }
    snprintf(out, size, "%s", strerror(err ? err : EACCES));
    return 0;
}

int make_unique_folder(const char *parent, const char *prefix, char *out, size_t size) {
    int n = snprintf(out, size, "%s/%sXXXXXX", parent, prefix);
    if (n < 0 || (size_t)n >= size) {
        errno = ENAMETOOLONG;
        return 0;
    }
    return mkdtemp(out) != NULL;
}

int remove_empty_folder(const char *path) {
    return rmdir(path) == 0;
}
