// PCX: 8 bits per plane, one plane with a 256-colour palette or three
// planes of true colour, run-length encoded or plain.
#include <stdlib.h>
#include <string.h>

#include "document/picture_decode.h"

namespace {

enum { PCX_HEADER_SIZE = 128, PCX_PALETTE_SIZE = 769 };

// Fills one scan line of the file (all its planes) from the data; runs are
// cut at the end of the line. 0 when the data ends first.
int read_scan_line(ByteReader *r, int encoded, unsigned char *line, long line_bytes) {
    long x = 0;
    while (x < line_bytes) {
        if (!bytes_left(r))
            return 0;
        unsigned value = read_u8(r);
        long count = 1;
        if (encoded && (value & 0xC0) == 0xC0) {
            count = value & 0x3F;
            if (!bytes_left(r))
                return 0;
            value = read_u8(r);
        }
        if (count > line_bytes - x)
            count = line_bytes - x;
        memset(line + x, (int)value, count);
        x += count;
    }
    return 1;
}

// The 256-colour palette that follows the picture: the 769 bytes at the end
// of the file, or else the first marker after the picture with a whole
// palette behind it. Returns its offset, or 0.
size_t find_256_colour_palette(const unsigned char *data, size_t size, size_t picture_end) {
    if (size < PCX_PALETTE_SIZE)
        return 0;
    size_t at_end = size - PCX_PALETTE_SIZE;
    if (at_end >= picture_end && data[at_end] == 12)
        return at_end;
    for (size_t i = picture_end; i + PCX_PALETTE_SIZE <= size; i++) {
        if (data[i] == 12)
            return i;
    }
    return 0;
}

} // namespace

BITMAP *decode_pcx(const unsigned char *data, size_t size, RGB *palette, const char **reason) {
    if (size < PCX_HEADER_SIZE) {
        *reason = size >= 1 && data[0] == 10 ? REASON_TRUNCATED : REASON_UNREADABLE;
        return NULL;
    }
    ByteReader r = byte_reader(data, size);
    unsigned maker = read_u8(&r);
    unsigned version = read_u8(&r);
    unsigned encoding = read_u8(&r);
    unsigned bits = read_u8(&r);
    if (maker != 10 || encoding > 1) {
        *reason = REASON_UNREADABLE;
        return NULL;
    }
    if (bits != 8) {
        *reason = REASON_NOT_8_BIT;
        return NULL;
    }
    long xmin = read_le16(&r), ymin = read_le16(&r);
    long xmax = read_le16(&r), ymax = read_le16(&r);
    long w = xmax - xmin + 1, h = ymax - ymin + 1;
    const char *size_problem = picture_size_problem(w, h);
    if (size_problem) {
        *reason = size_problem;
        return NULL;
    }
    skip_bytes(&r, 4); // resolution
    clear_palette(palette);
    for (int c = 0; c < 16; c++) {
        palette[c].r = read_u8(&r) / 4;
        palette[c].g = read_u8(&r) / 4;
        palette[c].b = read_u8(&r) / 4;
    }
    read_u8(&r);
    unsigned planes = read_u8(&r);
    long bytes_per_line = read_le16(&r);
    if (planes != 1 && planes != 3) {
        *reason = REASON_UNREADABLE;
        return NULL;
    }
    // Each plane's line holds the whole width, padded by a few bytes at most.
    if (bytes_per_line < w || bytes_per_line > w + 8) {
        *reason = REASON_UNREADABLE;
        return NULL;
    }
    r.pos = PCX_HEADER_SIZE;

    BITMAP *picture = create_picture(planes == 1 ? 8 : 24, (int)w, (int)h, reason);
    if (!picture)
        return NULL;
    long line_bytes = bytes_per_line * planes;
    unsigned char *line = (unsigned char *)malloc(line_bytes);
    if (!line) {
        destroy_bitmap(picture);
        *reason = REASON_TOO_LARGE;
        return NULL;
    }
    for (long y = 0; y < h; y++) {
        if (!read_scan_line(&r, encoding == 1, line, line_bytes)) {
            free(line);
            destroy_bitmap(picture);
            *reason = REASON_TRUNCATED;
            return NULL;
        }
        if (planes == 1) {
            memcpy(picture->line[y], line, w);
        } else {
            for (long x = 0; x < w; x++)
                putpixel(
                    picture, (int)x, (int)y,
                    makecol24(line[x], line[bytes_per_line + x], line[2 * bytes_per_line + x]));
        }
    }
    free(line);
    if (planes == 3)
        return true_colour_to_8_bit(picture, palette, reason);

    size_t at = find_256_colour_palette(data, size, r.pos);
    if (at) {
        ByteReader p = byte_reader(data + at + 1, PCX_PALETTE_SIZE - 1);
        for (int c = 0; c < PAL_SIZE; c++) {
            palette[c].r = read_u8(&p) / 4;
            palette[c].g = read_u8(&p) / 4;
            palette[c].b = read_u8(&p) / 4;
        }
    } else if (version >= 5) {
        // Files of this version end with their 256 colours: one without
        // them was cut short.
        destroy_bitmap(picture);
        *reason = REASON_TRUNCATED;
        return NULL;
    }
    return picture;
}
