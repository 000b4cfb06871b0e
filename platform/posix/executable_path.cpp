#include "platform/executable_path.h"

#include <unistd.h>

int executable_path(char *out, size_t size) {
    if (size == 0)
        return 0;
    // The kernel's link names the file itself, with every symbolic link resolved.
    ssize_t n = readlink("/proc/self/exe", out, size);
    if (n <= 0 || (size_t)n >= size) {
        out[0] = 0;
        return 0;
    }
    out[n] = 0;
    return 1;
}
