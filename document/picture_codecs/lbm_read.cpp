// LBM: IFF pictures, planar (ILBM) of 1 to 8 planes with their colour map
// or of 24 planes of true colour, or chunky (PBM) of 8 bits; plain or
// ByteRun1 compressed.
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

#include "document/picture_codecs/picture_decode.h"
#include "document/picture_codecs/picture_formats.h"
#include "document/picture_codecs/picture_read.h"
#include "document/picture_codecs/read_progress.h"
#include "platform/error_text.h"

namespace {

const uint32_t ID_FORM = 0x464F524D, ID_ILBM = 0x494C424D, ID_PBM = 0x50424D20,
               ID_BMHD = 0x424D4844, ID_CMAP = 0x434D4150, ID_BODY = 0x424F4459;

enum { CMAP_MAX_BYTES = 3 * 256, TRUE_COLOUR_PLANES = 24 };

struct LbmHeader {
    uint32_t kind; // ID_ILBM or ID_PBM
    int64_t w, h;
    uint32_t planes;
    int masked;     // a mask plane follows each row's planes
    int compressed; // ByteRun1
    const unsigned char *cmap, *body;
    size_t cmap_size, body_size;
};

// The chunks of the form that matter: the picture header (its 20 bytes at
// *bmhd), the colour map and the body, as far as the file has it. None, or
// why the file is refused.
const char *find_chunks(ByteReader *r, LbmHeader *h, const unsigned char **bmhd) {
    while (bytes_left(r) >= 8) {
        uint32_t id = read_be32(r);
        uint32_t len = read_be32(r);
        const unsigned char *chunk = r->data + r->pos;
        size_t available = bytes_left(r) < len ? bytes_left(r) : len;
        if (id == ID_BMHD) {
            if (len != 20 || available < 20)
                return available < len ? REASON_TRUNCATED : REASON_UNREADABLE;
            *bmhd = chunk;
        } else if (id == ID_CMAP) {
            if (len > CMAP_MAX_BYTES)
                return REASON_UNREADABLE;
            if (available < len)
                return REASON_TRUNCATED;
            h->cmap = chunk;
            h->cmap_size = len;
        } else if (id == ID_BODY) {
            h->body = chunk;
            h->body_size = available;
        }
        if (!skip_bytes(r, (uint64_t)len + (len & 1)))
            break;
    }
    return NULL;
}

// The picture header's fields. None, or why the picture is refused.
const char *read_bmhd(const unsigned char *bmhd, LbmHeader *h) {
    ByteReader b = byte_reader(bmhd, 20);
    h->w = read_be16(&b);
    h->h = read_be16(&b);
    skip_bytes(&b, 4);
    h->planes = read_u8(&b);
    uint32_t masking = read_u8(&b);
    uint32_t compression = read_u8(&b);
    h->masked = masking == 1;
    h->compressed = compression == 1;
    if (h->planes == 0 || compression > 1)
        return REASON_UNREADABLE;
    int planes_known =
        h->kind == ID_PBM ? h->planes == 8 : h->planes <= 8 || h->planes == TRUE_COLOUR_PLANES;
    if (!planes_known)
        return REASON_DEPTH;
    // A picture of indices needs its colours.
    if (h->planes <= 8 && !h->cmap)
        return REASON_UNREADABLE;
    return NULL;
}

// The form's chunks that matter, and the picture header's fields.
const char *parse_header(const unsigned char *data, size_t size, LbmHeader *h) {
    *h = LbmHeader{};
    ByteReader r = byte_reader(data, size);
    uint32_t form = read_be32(&r);
    uint32_t form_size = read_be32(&r);
    h->kind = read_be32(&r);
    if (form != ID_FORM || (h->kind != ID_ILBM && h->kind != ID_PBM))
        return r.short_read && size >= 4 && form == ID_FORM ? REASON_TRUNCATED : REASON_UNREADABLE;
    // The chunks lie within the form and the file, whichever ends first.
    if ((uint64_t)form_size + 8 < r.size)
        r.size = (size_t)form_size + 8;
    const unsigned char *bmhd = NULL;
    const char *problem = find_chunks(&r, h, &bmhd);
    if (problem)
        return problem;
    if (!bmhd || !h->body)
        return bmhd ? REASON_TRUNCATED : REASON_UNREADABLE;
    return read_bmhd(bmhd, h);
}

int has_signature(const unsigned char *data, size_t size) {
    return size >= 12 && memcmp(data, "FORM", 4) == 0 &&
           (memcmp(data + 8, "ILBM", 4) == 0 || memcmp(data + 8, "PBM ", 4) == 0);
}

int read_header(const unsigned char *data, size_t size, PictureHeader *header,
                const char **reason) {
    LbmHeader h;
    const char *problem = parse_header(data, size, &h);
    if (problem) {
        *reason = problem;
        return 0;
    }
    PictureKind kind = h.planes == TRUE_COLOUR_PLANES ? PICTURE_TRUE_COLOUR : PICTURE_INDEXED;
    *header = PictureHeader{h.w, h.h, kind};
    return 1;
}

// One row of a plane (or of a chunky picture): ByteRun1 or plain. A run
// that passes the end of the row refuses the file.
const char *read_row(ByteReader *r, int compressed, unsigned char *row, int64_t row_bytes) {
    if (!compressed) {
        if ((uint64_t)row_bytes > bytes_left(r))
            return REASON_TRUNCATED;
        memcpy(row, r->data + r->pos, (size_t)row_bytes);
        r->pos += (size_t)row_bytes;
        return NULL;
    }
    int64_t x = 0;
    while (x < row_bytes) {
        if (!bytes_left(r))
            return REASON_TRUNCATED;
        uint32_t c = read_u8(r);
        if (c < 128) {
            int64_t n = (int64_t)c + 1;
            if (n > row_bytes - x)
                return REASON_UNREADABLE;
            if ((uint64_t)n > bytes_left(r))
                return REASON_TRUNCATED;
            memcpy(row + x, r->data + r->pos, (size_t)n);
            r->pos += (size_t)n;
            x += n;
        } else if (c > 128) {
            int64_t n = 257 - (int64_t)c;
            if (n > row_bytes - x)
                return REASON_UNREADABLE;
            if (!bytes_left(r))
                return REASON_TRUNCATED;
            memset(row + x, (int)read_u8(r), (size_t)n);
            x += n;
        }
        // 128 is no operation.
    }
    return NULL;
}

// For each byte of a plane, its eight bits spread over eight bytes, the
// leftmost pixel's in the lowest: adding plane k's spread shifted by k
// builds eight pixels' values at once.
struct BitSpread {
    uint64_t of[256];
    BitSpread() {
        for (int v = 0; v < 256; v++) {
            of[v] = 0;
            for (int j = 0; j < 8; j++)
                if (v & (0x80 >> j))
                    of[v] |= (uint64_t)1 << (8 * j);
        }
    }
};

// Eight pixels' values from `count` planes' bytes at column xb.
uint64_t gather(unsigned char *const *planes, int count, int64_t xb) {
    static const BitSpread spread;
    uint64_t v = 0;
    for (int k = 0; k < count; k++)
        v |= spread.of[planes[k][xb]] << k;
    return v;
}

const char *decode(const unsigned char *data, size_t size, DecodedPicture *picture) {
    LbmHeader h;
    const char *problem = parse_header(data, size, &h);
    if (problem)
        return problem;
    for (size_t i = 0; i < h.cmap_size / 3; i++)
        picture->palette[i] =
            PictureColour{h.cmap[3 * i], h.cmap[3 * i + 1], h.cmap[3 * i + 2], 255};

    // Rows are padded to an even number of bytes: chunky ones to the width,
    // planar ones to whole 16-pixel words.
    int64_t row_bytes = h.kind == ID_PBM ? (h.w + 1) & ~(int64_t)1 : (h.w + 15) / 16 * 2;
    uint32_t stored = h.kind == ID_PBM ? 1 : h.planes + (uint32_t)h.masked;
    // Every stored plane's row of the current line.
    if (stored > TRUE_COLOUR_PLANES + 1)
        return REASON_UNREADABLE;
    std::unique_ptr<unsigned char, void (*)(void *)> rows(
        (unsigned char *)malloc((size_t)stored * (size_t)row_bytes), free);
    if (!rows)
        return error_text(ENOMEM);
    unsigned char *plane[TRUE_COLOUR_PLANES + 1];
    for (uint32_t p = 0; p < stored; p++)
        plane[p] = rows.get() + (size_t)p * (size_t)row_bytes;
    ByteReader body = byte_reader(h.body, h.body_size);
    for (int64_t y = 0; y < picture->h; y++) {
        for (uint32_t p = 0; p < stored; p++)
            if ((problem = read_row(&body, h.compressed, plane[p], row_bytes)) != NULL)
                return problem;
        if (h.kind == ID_PBM) {
            memcpy(index_row(picture, y), plane[0], (size_t)picture->w);
        } else {
            for (int64_t x0 = 0; x0 < picture->w; x0 += 8) {
                int64_t n = picture->w - x0 < 8 ? picture->w - x0 : 8;
                if (picture->kind == PICTURE_INDEXED) {
                    uint64_t v = gather(plane, (int)h.planes, x0 / 8);
                    for (int64_t j = 0; j < n; j++)
                        index_row(picture, y)[x0 + j] = (unsigned char)(v >> (8 * j));
                } else {
                    uint64_t red = gather(plane, 8, x0 / 8), green = gather(plane + 8, 8, x0 / 8),
                             blue = gather(plane + 16, 8, x0 / 8);
                    for (int64_t j = 0; j < n; j++)
                        picture->row[x0 + j] =
                            PictureColour{(uint8_t)(red >> (8 * j)), (uint8_t)(green >> (8 * j)),
                                          (uint8_t)(blue >> (8 * j)), 255};
                }
            }
            if (picture->kind == PICTURE_TRUE_COLOUR)
                put_colour_row(picture, y, picture->row);
        }
        report_read_progress(y + 1, picture->h);
    }
    return NULL;
}

} // namespace

const PictureFormat LBM_FORMAT = {"LBM", "lbm", 1, has_signature, read_header, decode};
