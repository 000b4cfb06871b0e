/*
 * Tells from the first 12 bytes of a file, without decoding it, whether its PCX header gives the
 * size of four frames side by side.
 */
#include "document/avatar_size.h"

#include <stdio.h>

#include "document/avatar.h"
#include "platform/file_open.h"

enum { PCX_HEADER_BYTES = 12 };

static int little_endian_16(const unsigned char *b) {
    return b[0] | (b[1] << 8);
}

int is_avatar_sized_file(const char *path) {
    unsigned char header[PCX_HEADER_BYTES];
    FILE *f = open_file(path, "rb");
    if (!f)
        return 0;
    size_t got = fread(header, 1, sizeof(header), f);
    fclose(f);
    if (got != sizeof(header) || header[0] != 0x0A)
        return 0;
    // The picture's corners, both inclusive.
    int w = little_endian_16(header + 8) - little_endian_16(header + 4) + 1;
    // Rows 0 to 57 give a height of 58.
    int h = little_endian_16(header + 10) - little_endian_16(header + 6) + 1;
    return w == FRAME_COUNT * FRAME_W && h == FRAME_H;
}
