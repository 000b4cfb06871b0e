/*
 * Runs a shell command through a pipe, draining its output before pclose waits for it.
 */
#include "tests/support/command_output.h"

#include <stdio.h>

std::string output_of(const std::string &command, int *status) {
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (!p) {
        if (status)
            *status = -1;
        return out;
    }
    char buf[65536];
    size_t n;
    // Appending by count keeps zero bytes, so binary output arrives whole.
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
        out.append(buf, n);
    int closed = pclose(p);
    if (status)
        *status = closed;
    return out;
}
