/*
 * Finds the user's settings folder and makes it when missing, the base folder first because mkdir
 * makes only one level at a time. A step that fails puts the path concerned and the cause into
 * reason and ends the call with 0, leaving the caller's path unwritten.
 */
#include "platform/config_folder.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

const char *const SETTINGS_FILE_NAME = "settings.ini";

static const char FOLDER_NAME[] = "zarvo-avatar-editor";

static int fail(char *reason, size_t reason_size, const std::string &path, const char *why) {
    if (reason && reason_size)
        snprintf(reason, reason_size, "%s: %s", path.c_str(), why);
    return 0;
}

// Makes the folder when missing; one that is there must be a folder.
static int make_folder(const std::string &path, char *reason, size_t reason_size) {
    // A name already taken passes here; the stat below then tells whether it is a folder, and
    // follows a symbolic link to one.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return fail(reason, reason_size, path, strerror(errno));
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return fail(reason, reason_size, path, strerror(errno));
    if (!S_ISDIR(st.st_mode))
        return fail(reason, reason_size, path, "it is not a folder");
    return 1;
}

int user_config_folder(char *path, size_t size, char *reason, size_t reason_size) {
    // A relative $XDG_CONFIG_HOME is to be ignored, as the XDG rules say.
    const char *config = getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char *home = getenv("HOME");
        if (!home || home[0] != '/')
            return fail(reason, reason_size, "~/.config", "the home folder is not known");
        base = std::string(home) + "/.config";
    }
    if (!make_folder(base, reason, reason_size))
        return 0;
    std::string folder = base + "/" + FOLDER_NAME;
    if (!make_folder(folder, reason, reason_size))
        return 0;
    // size must also hold the closing zero byte: a folder name of 20 bytes needs at least 21.
    if (folder.size() >= size)
        return fail(reason, reason_size, folder, strerror(ENAMETOOLONG));
    memcpy(path, folder.c_str(), folder.size() + 1);
    return 1;
}
