#include "document/file_stamp.h"

#include <stdlib.h>

#include "platform/file_open.h"
#include "platform/file_read.h"

// A file this large is no avatar the editor opened or saved.
static const uint64_t STAMPED_FILE_MAX = 256ull * 1024 * 1024;

unsigned long long bytes_checksum(const unsigned char *data, size_t size) {
    unsigned long long hash = 1469598103934665603ULL;
    for (size_t i = 0; i < size; i++) {
        hash ^= data[i];
        hash *= 1099511628211ULL;
    }
    return hash;
}

FileStamp stamp_for_bytes(const char *path, const unsigned char *data, size_t size) {
    FileStamp stamp = {0, 0, 0, 0};
    FileInfo info;
    if (!look_up_file(path, &info) || info.kind != FILE_KIND_REGULAR)
        return stamp;
    stamp.known = 1;
    stamp.size = (long long)size;
    stamp.mtime_ns = info.mtime_ns;
    stamp.checksum = bytes_checksum(data, size);
    return stamp;
}

int file_changed_since(const char *path, const FileStamp *stamp) {
    if (!stamp->known)
        return 0;
    FileInfo info;
    if (!look_up_file(path, &info))
        return 0;
    if (info.kind != FILE_KIND_REGULAR || info.size != stamp->size ||
        info.mtime_ns != stamp->mtime_ns)
        return 1;
    // The same size and time can still hide a change made within the
    // file system's time step: the bytes tell.
    unsigned char *data = NULL;
    size_t size = 0;
    if (read_whole_file(path, STAMPED_FILE_MAX, &data, &size, NULL) != FILE_READ_DONE)
        return 1;
    int changed = (long long)size != stamp->size || bytes_checksum(data, size) != stamp->checksum;
    free(data);
    return changed;
}
