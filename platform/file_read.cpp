#include "platform/file_read.h"

#include <errno.h>
#include <stdlib.h>

#include <memory>

#include "platform/file_read_system.h"

namespace {

struct FreeBytes {
    void operator()(unsigned char *p) const {
        free(p);
    }
};
using OwnedBytes = std::unique_ptr<unsigned char, FreeBytes>;

const size_t CHUNK = 1 << 20;

// Makes room for one more chunk, never past one byte more than max_bytes
// (the byte that tells a file grew past it). 0 when memory ran out.
int grow(OwnedBytes *buffer, size_t *capacity, uint64_t max_bytes) {
    size_t grown_size = *capacity + CHUNK;
    if (grown_size > max_bytes + 1)
        grown_size = (size_t)max_bytes + 1;
    unsigned char *grown = (unsigned char *)realloc(buffer->get(), grown_size);
    if (!grown) {
        errno = ENOMEM;
        return 0;
    }
    (void)buffer->release();
    buffer->reset(grown);
    *capacity = grown_size;
    return 1;
}

// Reads to the end of the file, expecting expected bytes; a file that grew
// past max_bytes meanwhile is too large.
FileReadResult read_all(intptr_t file, uint64_t expected, uint64_t max_bytes, OwnedBytes *buffer,
                        size_t *got, void (*progress)(uint64_t done, uint64_t total)) {
    // One byte more than expected, to see a file that grew.
    size_t capacity = (size_t)expected + 1;
    buffer->reset((unsigned char *)malloc(capacity));
    if (!*buffer) {
        errno = ENOMEM;
        return FILE_READ_FAILED;
    }
    for (;;) {
        if (*got == capacity) {
            if (*got > max_bytes)
                return FILE_READ_TOO_LARGE;
            if (!grow(buffer, &capacity, max_bytes))
                return FILE_READ_FAILED;
        }
        size_t want = capacity - *got < CHUNK ? capacity - *got : CHUNK;
        size_t n = 0;
        FileReadResult result = read_from_file(file, buffer->get() + *got, want, &n);
        if (result != FILE_READ_DONE || n == 0)
            return result;
        *got += n;
        if (progress)
            progress(*got, expected);
    }
}

} // namespace

FileReadResult read_whole_file(const char *path, uint64_t max_bytes, unsigned char **data,
                               size_t *size, void (*progress)(uint64_t done, uint64_t total)) {
    *data = NULL;
    *size = 0;
    intptr_t file;
    uint64_t file_size;
    FileReadResult result;
    if (!open_file_to_read(path, &file, &file_size, &result))
        return result;
    OwnedBytes buffer;
    size_t got = 0;
    result = file_size > max_bytes ? FILE_READ_TOO_LARGE
                                   : read_all(file, file_size, max_bytes, &buffer, &got, progress);
    close_read_file(file);
    if (result == FILE_READ_DONE) {
        *data = buffer.release();
        *size = got;
    } else if (result == FILE_READ_TOO_LARGE) {
        // The size told: the file's, or what it grew to while it was read.
        *size = got > file_size ? got : (size_t)file_size;
    }
    return result;
}

FileReadResult read_file_start(const char *path, unsigned char *buffer, size_t want, size_t *got) {
    *got = 0;
    intptr_t file;
    uint64_t file_size;
    FileReadResult result;
    if (!open_file_to_read(path, &file, &file_size, &result))
        return result;
    result = FILE_READ_DONE;
    while (*got < want) {
        size_t n = 0;
        result = read_from_file(file, buffer + *got, want - *got, &n);
        if (result != FILE_READ_DONE || n == 0)
            break;
        *got += n;
    }
    close_read_file(file);
    return result;
}
