/*
 * Recognises a PNG by its first eight bytes and takes its size from the header chunk, without the
 * PNG library. read_png_header repeats the signature test itself, so it can be called alone.
 */
#include "document/picture_codecs/png_read.h"

#include <string.h>

#include "document/picture_codecs/picture_read.h"

static const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
static const uint32_t IHDR = 0x49484452;

int png_has_signature(const unsigned char *data, size_t size) {
    return size >= sizeof(PNG_SIGNATURE) && memcmp(data, PNG_SIGNATURE, sizeof(PNG_SIGNATURE)) == 0;
}

int read_png_header(const unsigned char *data, size_t size, PictureHeader *header,
                    const char **reason) {
    if (!png_has_signature(data, size)) {
        *reason = REASON_UNREADABLE;
        return 0;
    }
    // The signature, then the header chunk: its length, its name, width and
    // height.
    ByteReader r = byte_reader(data, size);
    skip_bytes(&r, sizeof(PNG_SIGNATURE));
    uint32_t length = read_be32(&r);
    uint32_t name = read_be32(&r);
    int64_t w = read_be32(&r), h = read_be32(&r);
    // Reads past the end give zeros, so this test comes before the ones below; otherwise a cut
    // file would be called damaged.
    if (r.short_read) {
        *reason = REASON_TRUNCATED;
        return 0;
    }
    if (length != 13 || name != IHDR) {
        *reason = REASON_DAMAGED;
        return 0;
    }
    *header = PictureHeader{w, h, PICTURE_TRUE_COLOUR};
    return 1;
}
