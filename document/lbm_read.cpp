// LBM: IFF pictures, planar (ILBM) or chunky (PBM), up to 8 planes, plain or
// ByteRun1 compressed, with their colour map.
#include <stdlib.h>
#include <string.h>

#include "document/picture_decode.h"

namespace {

// Each value is the chunk's four letters as read_be32 returns them, first letter highest; PBM's
// fourth letter is a space, 0x20.
const uint32_t ID_FORM = 0x464F524D, ID_ILBM = 0x494C424D, ID_PBM = 0x50424D20,
               ID_BMHD = 0x424D4844, ID_CMAP = 0x434D4150, ID_BODY = 0x424F4459;

// decode_lbm refuses a longer map, which keeps its palette loop within PAL_SIZE entries.
enum { CMAP_MAX_BYTES = 3 * PAL_SIZE };

// One row of a plane (or of a chunky picture): ByteRun1 or plain. A run
// that passes the end of the row refuses the file.
const char *read_row(ByteReader *r, int compressed, unsigned char *row, long row_bytes) {
    if (!compressed) {
        if ((size_t)row_bytes > bytes_left(r))
            return REASON_TRUNCATED;
        memcpy(row, r->data + r->pos, row_bytes);
        r->pos += row_bytes;
        return NULL;
    }
    long x = 0;
    while (x < row_bytes) {
        if (!bytes_left(r))
            return REASON_TRUNCATED;
        unsigned c = read_u8(r);
        // A count below 128 is followed by that many literal bytes plus one: 2 copies the next 3.
        if (c < 128) {
            long n = (long)c + 1;
            // Checked before the copy, since row holds only row_bytes.
            if (n > row_bytes - x)
                return REASON_UNREADABLE;
            if ((size_t)n > bytes_left(r))
                return REASON_TRUNCATED;
            memcpy(row + x, r->data + r->pos, n);
            r->pos += n;
            x += n;
        } else if (c > 128) {
            // Counts 129 to 255 repeat the next byte 128 down to 2 times: 254 gives 257 - 254 = 3.
            long n = 257 - (long)c;
            if (n > row_bytes - x)
                return REASON_UNREADABLE;
            if (!bytes_left(r))
                return REASON_TRUNCATED;
            memset(row + x, (int)read_u8(r), n);
            x += n;
        }
        // 128 is no operation.
    }
    return NULL;
}

} // namespace

// Walks the chunks first, keeping pointers into data, and decodes only afterwards, so the chunks
// may come in any order and the last of a repeated kind counts. On success the caller owns the
// bitmap; on failure the bitmap is destroyed, though palette may already have been changed.
BITMAP *decode_lbm(const unsigned char *data, size_t size, RGB *palette, const char **reason) {
    ByteReader r = byte_reader(data, size);
    uint32_t form = read_be32(&r);
    uint32_t form_size = read_be32(&r);
    uint32_t kind = read_be32(&r);
    if (form != ID_FORM || (kind != ID_ILBM && kind != ID_PBM)) {
        *reason =
            r.short_read && size >= 4 && form == ID_FORM ? REASON_TRUNCATED : REASON_UNREADABLE;
        return NULL;
    }
    // The chunks lie within the form and the file, whichever ends first.
    if ((uint64_t)form_size + 8 < r.size)
        r.size = (size_t)form_size + 8;
    const unsigned char *bmhd = NULL, *cmap = NULL, *body = NULL;
    size_t cmap_size = 0, body_size = 0;
    while (bytes_left(&r) >= 8) {
        uint32_t id = read_be32(&r);
        uint32_t len = read_be32(&r);
        const unsigned char *chunk = r.data + r.pos;
        // What is really there of the chunk, which may be less than len when the file was cut
        // short.
        size_t available = bytes_left(&r) < len ? bytes_left(&r) : len;
        if (id == ID_BMHD) {
            if (len != 20 || available < 20) {
                *reason = available < len ? REASON_TRUNCATED : REASON_UNREADABLE;
                return NULL;
            }
            bmhd = chunk;
        } else if (id == ID_CMAP) {
            if (len > CMAP_MAX_BYTES) {
                *reason = REASON_UNREADABLE;
                return NULL;
            }
            if (available < len) {
                *reason = REASON_TRUNCATED;
                return NULL;
            }
            cmap = chunk;
            cmap_size = len;
        } else if (id == ID_BODY) {
            // A short body is let through, unlike a short BMHD or CMAP: read_row refuses it only
            // if a row needs the missing bytes.
            body = chunk;
            body_size = available;
        }
        // Chunks are padded to an even length, so one of 5 bytes moves on by 6.
        if (!skip_bytes(&r, len + (size_t)(len & 1)))
            break;
    }
    if (!bmhd || !body) {
        *reason = bmhd ? REASON_TRUNCATED : REASON_UNREADABLE;
        return NULL;
    }
    ByteReader h = byte_reader(bmhd, 20);
    long w = read_be16(&h), height = read_be16(&h);
    skip_bytes(&h, 4);
    unsigned planes = read_u8(&h);
    unsigned masking = read_u8(&h);
    unsigned compression = read_u8(&h);
    if (planes == 0 || compression > 1) {
        *reason = REASON_UNREADABLE;
        return NULL;
    }
    if (planes > 8) {
        *reason = REASON_NOT_8_BIT;
        return NULL;
    }
    if (kind == ID_PBM && planes != 8) {
        *reason = REASON_UNREADABLE;
        return NULL;
    }
    BITMAP *b = create_picture(8, (int)w, (int)height, reason);
    if (!b)
        return NULL;
    clear_palette(palette);
    // Without a CMAP the size is 0 and the null pointer is not touched. Components go from 8 bits
    // to 6: 255 becomes 63.
    for (size_t i = 0; i < cmap_size / 3; i++) {
        palette[i].r = cmap[3 * i] >> 2;
        palette[i].g = cmap[3 * i + 1] >> 2;
        palette[i].b = cmap[3 * i + 2] >> 2;
    }

    // Rows are padded to an even number of bytes.
    long row_bytes = kind == ID_PBM ? (w + 1) & ~1L : (w + 15) / 16 * 2;
    // A mask, stored as one more plane in each row, has to be read to reach the next row: 5 planes
    // with a mask take 6 reads.
    unsigned stored_planes = kind == ID_PBM ? 1 : planes + (masking == 1);
    // Holds one padded row: a width of 17 takes 4 bytes planar, 18 chunky.
    unsigned char *row = (unsigned char *)malloc(row_bytes);
    if (!row) {
        destroy_bitmap(b);
        *reason = REASON_TOO_LARGE;
        return NULL;
    }
    // Limited to the body, so that rows cannot run on into a later chunk.
    ByteReader br = byte_reader(body, body_size);
    const char *problem = NULL;
    for (long y = 0; y < height && !problem; y++) {
        for (unsigned p = 0; p < stored_planes && !problem; p++) {
            problem = read_row(&br, compression == 1, row, row_bytes);
            if (problem)
                break;
            if (kind == ID_PBM) {
                // Copies w bytes, not row_bytes, which leaves the padding out.
                memcpy(b->line[y], row, w);
            } else if (p < planes) { // a mask plane is skipped
                for (long x = 0; x < w; x++) {
                    // The leftmost pixel is the highest bit: x = 10 tests 0x20 in row[1]. Plane p
                    // supplies bit p of the index, so a pixel set in planes 0 and 2 becomes 5.
                    // Bits are only ever added, so the pixels must start at 0.
                    if (row[x / 8] & (0x80 >> (x % 8)))
                        b->line[y][x] |= (unsigned char)(1 << p);
                }
            }
        }
    }
    free(row);
    if (problem) {
        destroy_bitmap(b);
        *reason = problem;
        return NULL;
    }
    // Tested after the rows, so a damaged body is the reason given when both are wrong.
    if (!cmap) {
        destroy_bitmap(b);
        *reason = REASON_UNREADABLE;
        return NULL;
    }
    return b;
}
