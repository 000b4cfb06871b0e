/*
 * Scans paths in place: results point into the caller's string, and only the name after the last
 * separator can hold the extension.
 */
#include "platform/path_names.h"

#include <allegro.h>
#include <string.h>

const char *file_name_of(const char *path) {
    const char *name = path;
    for (const char *p = path; *p; p++)
        if (*p == '/' || *p == OTHER_PATH_SEPARATOR)
            name = p + 1;
    return name;
}

const char *extension_of(const char *path) {
    const char *name = file_name_of(path);
    const char *dot = strrchr(name, '.');
    return dot && dot != name ? dot + 1 : NULL;
}

size_t stem_length(const char *path) {
    const char *extension = extension_of(path);
    // For "a/b.pcx" the extension starts at 4, giving 3.
    return extension ? (size_t)(extension - 1 - path) : strlen(path);
}
