#include "platform/file_open.h"

#include <sys/stat.h>

// POSIX names are bytes: the UTF-8 name is the system's own.
FILE *open_file(const char *path, const char *mode) {
    return fopen(path, mode);
}

int look_up_file(const char *path, FileInfo *info) {
    struct stat st;
    if (stat(path, &st) != 0)
        return 0;
    info->kind = S_ISREG(st.st_mode)   ? FILE_KIND_REGULAR
                 : S_ISDIR(st.st_mode) ? FILE_KIND_FOLDER
                                       : FILE_KIND_OTHER;
    info->size = (long long)st.st_size;
    return 1;
}

int rename_file(const char *from, const char *to) {
    return rename(from, to) == 0;
}
