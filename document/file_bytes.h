// A whole file read into memory under a size cap, and the one way every
// failure to read a file is told: the pictures the user names, the avatar
// files and the settings file all say the same for the same failure.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <memory>

#include "platform/file_read.h"

// Reasons given for a file that is not read.
extern const char *const REASON_TOO_LARGE;  // "too large"
extern const char *const REASON_NOT_A_FILE; // "not a file but a device or a pipe"
extern const char *const REASON_IN_USE;     // "another program is using the file"

struct FreeBytes {
    void operator()(unsigned char *p) const {
        free(p);
    }
};

// A file's whole contents, read only after its size was checked.
struct FileBytes {
    std::unique_ptr<unsigned char, FreeBytes> data;
    size_t size = 0;
};

// The reason for a read of a file that ended in result (not
// FILE_READ_DONE): the system's error text for errno, or that it is a
// folder, no regular file, in use, or too large, with its size as seen and
// the limit ("too large: 95.4 MB, at most 80 MB"). errno is kept.
void tell_file_read_result(FileReadResult result, uint64_t seen, uint64_t max_bytes, char *reason,
                           size_t reason_size);

// Reads the regular file at path, of at most max_bytes, into out. What the
// read ended in: with anything but FILE_READ_DONE the reason is told as
// tell_file_read_result tells it, and errno kept. progress, when given,
// hears how far the read has come.
FileReadResult read_file_bytes(const char *path, uint64_t max_bytes, FileBytes *out, char *reason,
                               size_t reason_size,
                               void (*progress)(uint64_t done, uint64_t total) = nullptr);
