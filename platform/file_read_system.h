// What each system gives the one reading of files (platform/file_read.cpp):
// the regular file a name stands for opened for reading, read a piece at a
// time, and closed.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/file_read_result.h"

// Opens the regular file at path for reading, refusing anything else
// without opening it for reading, as read_whole_file promises. 1 with its
// handle and its size as it was looked at; else 0 with the result (errno
// set with FILE_READ_FAILED).
int open_file_to_read(const char *path, intptr_t *handle, uint64_t *size, FileReadResult *result);

// Reads at most want bytes into buffer: FILE_READ_DONE with the count in
// *got (0 at the end of the file), or the failure with errno set.
FileReadResult read_from_file(intptr_t handle, unsigned char *buffer, size_t want, size_t *got);

// Closes a file opened to read, leaving errno as it was.
void close_read_file(intptr_t handle);
