// Reading a file by its UTF-8 name without ever waiting on something that
// is not a file: the one way the editor reads what a user names, drops or
// pastes. A folder, a pipe or a device named like a file is refused without
// being opened for reading, and a file larger than the caller allows is
// refused before anything is allocated for it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/file_read_result.h"

// Reads the regular file at path, of at most max_bytes, into a buffer made
// with malloc. progress, when given, hears how many of the file's bytes
// were read so far as reading goes on. With FILE_READ_TOO_LARGE, size holds
// the file's size as far as it was seen (more than max_bytes) and data none.
FileReadResult read_whole_file(const char *path, uint64_t max_bytes, unsigned char **data,
                               size_t *size, void (*progress)(uint64_t done, uint64_t total));

// Reads the first bytes of the regular file at path, at most want of them,
// into buffer, refusing what is not a file as read_whole_file does.
FileReadResult read_file_start(const char *path, unsigned char *buffer, size_t want, size_t *got);
