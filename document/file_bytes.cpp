/*
 * Reads a whole file into an owned buffer and puts any failure into words. read_file_bytes leaves
 * the reading to read_whole_file and passes a failed result to tell_file_read_result, which
 * reports sizes for a file that is too large and a fixed or system text otherwise.
 */
#include "document/file_bytes.h"

#include <errno.h>
#include <stdio.h>

#include "platform/error_text.h"

const char *const REASON_TOO_LARGE = "too large";
const char *const REASON_NOT_A_FILE = "not a file but a device or a pipe";
const char *const REASON_IN_USE = "another program is using the file";

namespace {

// A number of bytes as a person reads it: in KB, MB or GB of 1024 of the
// one below, with a tenth where it is no whole number, rounded up (so that a
// file a byte above a limit never reads as the limit).
void byte_size_text(uint64_t bytes, char *text, size_t size) {
    static const char *const units[] = {"bytes", "KB", "MB", "GB", "TB"};
    int u = 0;
    uint64_t unit = 1;
    while (u < 4 && bytes >= unit * 1024) {
        unit *= 1024;
        u++;
    }
    if (u == 0) {
        snprintf(text, size, "%llu bytes", (unsigned long long)bytes);
        return;
    }
    // The whole part and the remainder are scaled separately, and adding unit - 1 rounds the tenth
    // up. One byte over 80 MB gives 800 + 1 = 801 tenths, shown as 80.1 MB.
    uint64_t tenths = bytes / unit * 10 + ((bytes % unit) * 10 + unit - 1) / unit;
    if (tenths % 10)
        snprintf(text, size, "%llu.%llu %s", (unsigned long long)(tenths / 10),
                 (unsigned long long)(tenths % 10), units[u]);
    else
        snprintf(text, size, "%llu %s", (unsigned long long)(tenths / 10), units[u]);
}

const char *fixed_reason(FileReadResult result, int error) {
    switch (result) {
    case FILE_READ_FOLDER:
        // The text for a folder is fixed, whatever errno holds.
        return error_text(EISDIR);
    case FILE_READ_NOT_A_FILE:
        return REASON_NOT_A_FILE;
    case FILE_READ_IN_USE:
        return REASON_IN_USE;
    default:
        return error_text(error);
    }
}

} // namespace

void tell_file_read_result(FileReadResult result, uint64_t seen, uint64_t max_bytes, char *reason,
                           size_t reason_size) {
    if (!reason || !reason_size)
        return;
    // Saved first, because the formatting calls below may change errno before it is used or handed
    // back.
    int error = errno;
    if (result == FILE_READ_TOO_LARGE) {
        char shown[32], limit[32];
        byte_size_text(seen, shown, sizeof(shown));
        byte_size_text(max_bytes, limit, sizeof(limit));
        snprintf(reason, reason_size, "%s: %s, at most %s", REASON_TOO_LARGE, shown, limit);
    } else {
        snprintf(reason, reason_size, "%s", fixed_reason(result, error));
    }
    errno = error;
}

FileReadResult read_file_bytes(const char *path, uint64_t max_bytes, FileBytes *out, char *reason,
                               size_t reason_size,
                               void (*progress)(uint64_t done, uint64_t total)) {
    unsigned char *data = NULL;
    size_t size = 0;
    FileReadResult result = read_whole_file(path, max_bytes, &data, &size, progress);
    // Handing the buffer over at once frees whatever out held before and leaves nothing to release
    // on the failure path.
    out->data.reset(data);
    out->size = result == FILE_READ_DONE ? size : 0;
    if (result != FILE_READ_DONE)
        tell_file_read_result(result, size, max_bytes, reason, reason_size);
    return result;
}
