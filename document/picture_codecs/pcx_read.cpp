// PCX: 8 bits per plane, one plane with a 256-colour palette or three
// planes of true colour, run-length encoded or plain.
#include <string.h>

#include "document/picture_codecs/picture_decode.h"
#include "document/picture_codecs/picture_formats.h"
#include "document/picture_codecs/picture_read.h"
#include "document/picture_codecs/read_progress.h"

namespace {

enum { PCX_HEADER_SIZE = 128, PCX_PALETTE_SIZE = 769 };

struct PcxHeader {
    uint32_t version;
    int encoded;
    int64_t w, h;
    uint32_t planes;
    int64_t bytes_per_line; // of each plane
    PictureColour header_palette[16];
};

const char *parse_header(const unsigned char *data, size_t size, PcxHeader *h) {
    *h = PcxHeader{};
    if (size < PCX_HEADER_SIZE)
        return size >= 1 && data[0] == 10 ? REASON_TRUNCATED : REASON_UNREADABLE;
    ByteReader r = byte_reader(data, size);
    uint32_t maker = read_u8(&r);
    h->version = read_u8(&r);
    uint32_t encoding = read_u8(&r);
    uint32_t bits = read_u8(&r);
    if (maker != 10 || encoding > 1)
        return REASON_UNREADABLE;
    if (bits != 8)
        return REASON_DEPTH;
    h->encoded = encoding == 1;
    int64_t xmin = read_le16(&r), ymin = read_le16(&r);
    int64_t xmax = read_le16(&r), ymax = read_le16(&r);
    h->w = xmax - xmin + 1;
    h->h = ymax - ymin + 1;
    skip_bytes(&r, 4); // resolution
    for (PictureColour &c : h->header_palette) {
        c.r = (uint8_t)read_u8(&r);
        c.g = (uint8_t)read_u8(&r);
        c.b = (uint8_t)read_u8(&r);
        c.a = 255;
    }
    read_u8(&r);
    h->planes = read_u8(&r);
    h->bytes_per_line = read_le16(&r);
    if (h->planes != 1 && h->planes != 3)
        return h->planes == 4 ? REASON_DEPTH : REASON_UNREADABLE;
    // Only a size that may be read is looked at further.
    if (picture_size_problem(h->w, h->h))
        return NULL;
    // Each plane's line holds the whole width, padded by a few bytes at most.
    if (h->bytes_per_line < h->w || h->bytes_per_line > h->w + 8)
        return REASON_UNREADABLE;
    return NULL;
}

int has_signature(const unsigned char *data, size_t size) {
    return size >= 4 && data[0] == 10 && data[1] <= 5 && data[2] <= 1 &&
           (data[3] == 1 || data[3] == 2 || data[3] == 4 || data[3] == 8);
}

int read_header(const unsigned char *data, size_t size, PictureHeader *header,
                const char **reason) {
    PcxHeader h;
    const char *problem = parse_header(data, size, &h);
    if (problem) {
        *reason = problem;
        return 0;
    }
    *header = PictureHeader{h.w, h.h, h.planes == 1 ? PICTURE_INDEXED : PICTURE_TRUE_COLOUR};
    return 1;
}

// Fills one scan line of the file (all its planes) from the data; runs are
// cut at the end of the line. 0 when the data ends first.
int read_scan_line(ByteReader *r, int encoded, unsigned char *line, int64_t line_bytes) {
    if (!encoded) {
        if ((uint64_t)line_bytes > bytes_left(r))
            return 0;
        memcpy(line, r->data + r->pos, (size_t)line_bytes);
        r->pos += (size_t)line_bytes;
        return 1;
    }
    const unsigned char *p = r->data + r->pos, *end = r->data + r->size;
    int64_t x = 0;
    while (x < line_bytes) {
        if (p == end)
            return 0;
        unsigned char value = *p++;
        if ((value & 0xC0) != 0xC0) {
            line[x++] = value;
            continue;
        }
        int64_t count = value & 0x3F;
        if (p == end)
            return 0;
        value = *p++;
        if (count > line_bytes - x)
            count = line_bytes - x;
        memset(line + x, value, (size_t)count);
        x += count;
    }
    r->pos = (size_t)(p - r->data);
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

// The palette of an 8-bit picture whose pixels end at picture_end; none
// when a file that ought to carry one was cut short.
const char *read_palette(const unsigned char *data, size_t size, size_t picture_end,
                         const PcxHeader *h, DecodedPicture *picture) {
    size_t at = find_256_colour_palette(data, size, picture_end);
    if (!at) {
        // Files of this version end with their 256 colours: one without
        // them was cut short. Older ones have only the header's sixteen.
        if (h->version >= 5)
            return REASON_TRUNCATED;
        memcpy(picture->palette, h->header_palette, sizeof(h->header_palette));
        return NULL;
    }
    const unsigned char *p = data + at + 1;
    for (PictureColour &c : picture->palette) {
        c = PictureColour{p[0], p[1], p[2], 255};
        p += 3;
    }
    return NULL;
}

const char *decode(const unsigned char *data, size_t size, DecodedPicture *picture) {
    PcxHeader h;
    const char *problem = parse_header(data, size, &h);
    if (problem)
        return problem;
    ByteReader r = byte_reader(data, size);
    r.pos = PCX_HEADER_SIZE;
    int64_t line_bytes = h.bytes_per_line * h.planes;
    unsigned char line[3 * (PICTURE_MAX_SIDE + 8)];
    if (line_bytes > (int64_t)sizeof(line))
        return REASON_UNREADABLE;
    const unsigned char *red = line, *green = line + h.bytes_per_line,
                        *blue = line + 2 * h.bytes_per_line;
    for (int64_t y = 0; y < picture->h; y++) {
        if (!read_scan_line(&r, h.encoded, line, line_bytes))
            return REASON_TRUNCATED;
        if (h.planes == 1) {
            memcpy(index_row(picture, y), line, (size_t)picture->w);
        } else {
            PictureColour *row = picture->row;
            for (int64_t x = 0; x < picture->w; x++)
                row[x] = PictureColour{red[x], green[x], blue[x], 255};
            put_colour_row(picture, y, row);
        }
        report_read_progress(y + 1, picture->h);
    }
    return h.planes == 1 ? read_palette(data, size, r.pos, &h, picture) : NULL;
}

} // namespace

const PictureFormat PCX_FORMAT = {"PCX", "pcx", 1, has_signature, read_header, decode};
