// Telling whether a file changed since the editor last read or wrote it:
// its size, its time and a checksum of its bytes.
#pragma once

#include <stddef.h>

// What a file held when the editor last read or wrote it, to see whether
// someone else changed it since.
struct FileStamp {
    int known; // 0: no file read or written yet
    long long size;
    long long mtime_ns;
    unsigned long long checksum;
};

// FNV-1a over the bytes.
unsigned long long bytes_checksum(const unsigned char *data, size_t size);

// The stamp of bytes just read from or written to path: their size and
// checksum, and the file's time now. known stays 0 when the file cannot be
// looked up.
FileStamp stamp_for_bytes(const char *path, const unsigned char *data, size_t size);

// 1 when the file at path is no longer the one stamp describes: another size,
// time or contents. A file that is gone, or a stamp that knows nothing, is
// no change: writing then replaces nobody's work.
int file_changed_since(const char *path, const FileStamp *stamp);
