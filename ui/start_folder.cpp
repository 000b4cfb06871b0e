#include "ui/start_folder.h"

#include <allegro.h>
#include <stdio.h>

void start_folder_of(const char *path, const char *fallback, char *folder, size_t size) {
    if (!size)
        return;
    const char *from = path && path[0] ? path : fallback ? fallback : "";
    // get_filename knows the separators of the system it was built for.
    size_t len = (size_t)(get_filename(from) - from);
    if (len >= size)
        len = 0; // a folder that does not fit is not cut into another one
    snprintf(folder, size, "%.*s", (int)len, from);
}
