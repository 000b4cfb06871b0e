// Reading a whole file by its UTF-8 name without ever waiting on something
// that is not a file: a folder, a pipe or a device named like a file is
// refused before a byte is read, and a file larger than the caller allows is
// refused before anything is allocated for it.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum FileReadResult {
    FILE_READ_DONE,
    FILE_READ_FAILED,     // errno tells why
    FILE_READ_FOLDER,     // a folder
    FILE_READ_NOT_A_FILE, // a pipe, a device or a socket
    FILE_READ_TOO_LARGE,  // more than max_bytes
    FILE_READ_IN_USE,     // another program holds it open and shares it with none
};

// Reads the regular file at path, of at most max_bytes, into a buffer made
// with malloc. progress, when given, hears how many of the file's bytes
// were read so far as reading goes on.
FileReadResult read_whole_file(const char *path, uint64_t max_bytes, unsigned char **data,
                               size_t *size, void (*progress)(uint64_t done, uint64_t total));
