// BMP: the OS/2 header and the Windows headers of every version; 1, 4 and 8
// bits with a palette, plain or run-length encoded (RLE8, RLE4); 16, 24 and
// 32 bits, plain or by bit fields, with alpha where the file has it.
#include "document/picture_codecs/picture_decode.h"
#include "document/picture_codecs/picture_formats.h"
#include "document/picture_codecs/picture_read.h"
#include "document/picture_codecs/read_progress.h"

namespace {

enum : uint32_t {
    BI_RGB_ = 0,
    BI_RLE8_ = 1,
    BI_RLE4_ = 2,
    BI_BITFIELDS_ = 3,
    BI_ALPHABITFIELDS_ = 6
};
enum { FILE_HEADER = 14, OS2_INFO = 12, WIN_INFO = 40 };

// One colour channel within a 16- or 32-bit pixel: its value is the pixel's
// bits under the mask, at most its eight highest, brought to 0..255.
struct Channel {
    uint32_t mask;
    int shift;
    uint8_t to_8_bits[256];
};

struct BmpHeader {
    int64_t w, h; // h > 0: bottom row first
    uint32_t bits;
    uint32_t compression;
    Channel red, green, blue, alpha; // for 16 and 32 bits
    // Where the palette lies, how many entries it has and how wide they are.
    size_t palette_at;
    size_t palette_entries;
    size_t entry_bytes;
    size_t pixels_at;
};

Channel channel(uint32_t mask) {
    Channel c = {mask, 0, {}};
    if (!mask)
        return c;
    while (!(mask >> c.shift & 1))
        c.shift++;
    uint32_t top = mask >> c.shift;
    while (top > 255) {
        top >>= 1;
        c.shift++;
    }
    for (uint32_t v = 0; v <= top; v++)
        c.to_8_bits[v] = (uint8_t)(v * 255 / top);
    return c;
}

uint8_t channel_value(const Channel &c, uint32_t pixel) {
    return c.to_8_bits[(pixel & c.mask) >> c.shift & 255];
}

// A mask whose bits are one run, as every writer makes them.
int contiguous(uint32_t mask) {
    if (!mask)
        return 1;
    while (!(mask & 1))
        mask >>= 1;
    return (mask & (mask + 1)) == 0;
}

int indexed(const BmpHeader *h) {
    return h->bits <= 8;
}

int run_length(const BmpHeader *h) {
    return h->compression == BI_RLE8_ || h->compression == BI_RLE4_;
}

int bit_fields(uint32_t compression) {
    return compression == BI_BITFIELDS_ || compression == BI_ALPHABITFIELDS_;
}

// The masks of the bit fields: in the header from 52 bytes on (OS/2's
// second version has none there), else after a 40-byte header for bit
// field compressions, which moves its end past them. None, or why they are
// refused.
const char *read_masks(ByteReader *r, uint32_t info_size, int os2_second, BmpHeader *h,
                       size_t *info_end) {
    uint32_t masks[4] = {0, 0, 0, 0};
    int mask_count = 0;
    if (!os2_second && info_size >= 52)
        mask_count = info_size >= 56 ? 4 : 3;
    else if (bit_fields(h->compression))
        mask_count = h->compression == BI_ALPHABITFIELDS_ ? 4 : 3;
    if (info_size == WIN_INFO)
        *info_end += 4 * (size_t)mask_count;
    for (int i = 0; i < mask_count; i++)
        masks[i] = read_le32(r);
    if (!bit_fields(h->compression))
        return NULL;
    for (uint32_t m : masks)
        if (!contiguous(m))
            return REASON_UNREADABLE;
    h->red = channel(masks[0]);
    h->green = channel(masks[1]);
    h->blue = channel(masks[2]);
    h->alpha = channel(masks[3]);
    return NULL;
}

// The info header's size, kind and bit fields. None or why it is refused.
const char *read_info(ByteReader *r, uint32_t info_size, BmpHeader *h) {
    if (info_size == OS2_INFO) {
        h->w = read_le16(r);
        h->h = read_le16(r);
        read_le16(r); // planes
        h->bits = read_le16(r);
        h->compression = BI_RGB_;
        return NULL;
    }
    // Windows headers are 40 bytes and more; the 16- and 64-byte ones are
    // OS/2's second version, whose compressions past RLE4 mean other things.
    int os2_second = info_size == 16 || info_size == 64;
    int windows = info_size == WIN_INFO || info_size == 52 || info_size == 56 || info_size == 108 ||
                  info_size == 124;
    if (!windows && !os2_second)
        return REASON_UNREADABLE;
    size_t info_end = r->pos + info_size - 4;
    h->w = (int32_t)read_le32(r);
    h->h = (int32_t)read_le32(r);
    read_le16(r); // planes
    h->bits = read_le16(r);
    h->compression = info_size >= 20 ? read_le32(r) : BI_RGB_;
    if (os2_second && h->compression > BI_RLE4_)
        return REASON_UNREADABLE;
    skip_bytes(r, 20); // image size, resolution, colours used and important
    const char *problem = read_masks(r, info_size, os2_second, h, &info_end);
    r->pos = info_end;
    return problem;
}

// Plain 32 bits: 8-8-8 with a fourth byte.
void plain_32_bit_channels(BmpHeader *h) {
    h->red = channel(0x00FF0000);
    h->green = channel(0x0000FF00);
    h->blue = channel(0x000000FF);
    // The fourth byte, unused in the oldest files, holds alpha in many; it
    // is taken as alpha when any pixel has some.
    h->alpha = channel(0xFF000000u);
}

int known_depth(uint32_t bits) {
    switch (bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return 1;
    default:
        return 0;
    }
}

// Whether the compression goes with the depth.
int compression_fits(const BmpHeader *h) {
    if (h->compression == BI_RGB_)
        return 1;
    if (run_length(h))
        return h->bits == (h->compression == BI_RLE8_ ? 8u : 4u);
    return bit_fields(h->compression) && (h->bits == 16 || h->bits == 32);
}

// Where the palette lies, between the headers (which end at header_end)
// and the pixels, and where the pixels begin.
void place_palette(BmpHeader *h, uint32_t info_size, size_t header_end, uint32_t pixels_at) {
    h->entry_bytes = info_size == OS2_INFO ? 3 : 4;
    h->palette_at = header_end;
    size_t room = pixels_at > header_end ? pixels_at - header_end : 0;
    h->palette_entries = indexed(h) ? room / h->entry_bytes : 0;
    if (h->palette_entries > 256)
        h->palette_entries = 256;
    h->pixels_at = pixels_at > header_end ? pixels_at : header_end;
}

// The header, from the file header to the palette's place. None or why it
// is refused; a size that may not be read is left for the caller to tell.
const char *parse_header(const unsigned char *data, size_t size, BmpHeader *h) {
    *h = BmpHeader{};
    ByteReader r = byte_reader(data, size);
    if (read_le16(&r) != 0x4D42) // "BM"
        return REASON_UNREADABLE;
    skip_bytes(&r, 8);
    uint32_t pixels_at = read_le32(&r);
    uint32_t info_size = read_le32(&r);
    if (r.short_read)
        return REASON_TRUNCATED;
    // Plain 16 bits: 5-5-5.
    h->red = channel(0x7C00);
    h->green = channel(0x03E0);
    h->blue = channel(0x001F);
    const char *problem = read_info(&r, info_size, h);
    if (problem)
        return problem;
    if (h->bits == 32 && h->compression == BI_RGB_)
        plain_32_bit_channels(h);
    if (r.short_read)
        return REASON_TRUNCATED;
    if (picture_size_problem(h->w, h->h < 0 ? -h->h : h->h))
        return NULL;
    if (!known_depth(h->bits))
        return REASON_DEPTH;
    // Compressed rows run from the bottom up only.
    if (!compression_fits(h) || (h->h < 0 && run_length(h)))
        return REASON_UNREADABLE;
    if (pixels_at > size)
        return REASON_TRUNCATED;
    place_palette(h, info_size, r.pos, pixels_at);
    return NULL;
}

int has_signature(const unsigned char *data, size_t size) {
    return size >= 2 && data[0] == 'B' && data[1] == 'M';
}

int read_header(const unsigned char *data, size_t size, PictureHeader *header,
                const char **reason) {
    BmpHeader h;
    const char *problem = parse_header(data, size, &h);
    if (problem) {
        *reason = problem;
        return 0;
    }
    // Pixels a run-length picture skips are see-through, which its palette
    // cannot say.
    PictureKind kind = indexed(&h) && !run_length(&h) ? PICTURE_INDEXED : PICTURE_TRUE_COLOUR;
    *header = PictureHeader{h.w, h.h < 0 ? -h.h : h.h, kind};
    return 1;
}

// Uncompressed rows, each padded to four bytes. Sets *any_alpha when a
// pixel has some.
const char *read_rows(const unsigned char *data, size_t size, const BmpHeader *h,
                      DecodedPicture *picture, int *any_alpha) {
    uint64_t stride = ((uint64_t)h->w * h->bits + 31) / 32 * 4;
    if (h->pixels_at > size || stride * (uint64_t)picture->h > size - h->pixels_at)
        return REASON_TRUNCATED;
    int bytes = (int)h->bits / 8;
    for (int64_t i = 0; i < picture->h; i++) {
        int64_t y = h->h < 0 ? i : picture->h - 1 - i;
        const unsigned char *row = data + h->pixels_at + stride * (uint64_t)i;
        if (indexed(h)) {
            unsigned char *out = index_row(picture, y);
            for (int64_t x = 0; x < picture->w; x++) {
                if (h->bits == 1)
                    out[x] = row[x / 8] >> (7 - x % 8) & 1;
                else if (h->bits == 4)
                    out[x] = row[x / 2] >> (x % 2 ? 0 : 4) & 15;
                else
                    out[x] = row[x];
            }
        } else {
            PictureColour *out = picture->row;
            if (bytes == 3) {
                for (int64_t x = 0; x < picture->w; x++, row += 3)
                    out[x] = PictureColour{row[2], row[1], row[0], 255};
            } else {
                for (int64_t x = 0; x < picture->w; x++, row += bytes) {
                    uint32_t v = row[0] | (uint32_t)row[1] << 8;
                    if (bytes == 4)
                        v |= (uint32_t)row[2] << 16 | (uint32_t)row[3] << 24;
                    uint8_t a = h->alpha.mask ? channel_value(h->alpha, v) : 255;
                    *any_alpha |= a != 0;
                    out[x] = PictureColour{channel_value(h->red, v), channel_value(h->green, v),
                                           channel_value(h->blue, v), a};
                }
            }
            put_colour_row(picture, y, out);
        }
        report_read_progress(i + 1, picture->h);
    }
    return NULL;
}

// Where run-length decoding stands: the pixel it puts next, from the bottom
// row up, and that row's colours, matched when the runs leave it.
struct Runs {
    ByteReader r;
    DecodedPicture *picture;
    int four; // RLE4: two pixels a byte, high nibble first
    int64_t x, y;
};

void clear_run_row(const Runs &runs) {
    const PictureColour clear = {0, 0, 0, 0};
    for (int32_t i = 0; i < runs.picture->w; i++)
        runs.picture->row[i] = clear;
}

// The row is matched when the runs leave it; rows they skip stay clear.
void leave_run_row(const Runs &runs) {
    DecodedPicture *picture = runs.picture;
    put_colour_row(picture, runs.y, picture->row);
    clear_run_row(runs);
    report_read_progress(picture->h - runs.y, picture->h);
}

// Whether count more pixels fit in the row.
int run_room(const Runs &runs, uint32_t count) {
    return runs.y >= 0 && (int64_t)count <= runs.picture->w - runs.x;
}

void put_run_pixel(Runs *runs, uint32_t index) {
    runs->picture->row[runs->x++] = runs->picture->palette[index];
}

// A run of count pixels of value; with RLE4 its two pixels in turn.
const char *put_run(Runs *runs, uint32_t count, uint32_t value) {
    if (!run_room(*runs, count))
        return REASON_UNREADABLE;
    for (uint32_t j = 0; j < count; j++)
        put_run_pixel(runs, !runs->four ? value : j % 2 ? value & 15 : value >> 4);
    return NULL;
}

// End of line: the next row up, where the picture ends after its top row.
const char *end_run_line(Runs *runs, int *done) {
    if (runs->y < 0)
        return REASON_UNREADABLE;
    leave_run_row(*runs);
    runs->x = 0;
    *done = --runs->y < 0;
    return NULL;
}

// A move right and up, which leaves the row when it goes up.
const char *move_runs(Runs *runs) {
    if (bytes_left(&runs->r) < 2)
        return REASON_TRUNCATED;
    int64_t dx = read_u8(&runs->r), dy = read_u8(&runs->r);
    if (dy > 0 && runs->y >= 0)
        leave_run_row(*runs);
    runs->x += dx;
    runs->y -= dy;
    if (runs->x > runs->picture->w || runs->y < 0)
        return REASON_UNREADABLE;
    return NULL;
}

// count literal pixels, padded to a whole word.
const char *put_literal(Runs *runs, uint32_t count) {
    size_t bytes = runs->four ? (count + 1) / 2 : count;
    size_t padded = (bytes + 1) & ~(size_t)1;
    if (bytes_left(&runs->r) < padded)
        return REASON_TRUNCATED;
    if (!run_room(*runs, count))
        return REASON_UNREADABLE;
    const unsigned char *p = runs->r.data + runs->r.pos;
    for (uint32_t j = 0; j < count; j++)
        put_run_pixel(runs, !runs->four ? p[j] : j % 2 ? p[j / 2] & 15 : p[j / 2] >> 4);
    runs->r.pos += padded;
    return NULL;
}

// What follows a zero count: end of line, end of picture, a move, or
// literal pixels. *done when the picture ends.
const char *run_escape(Runs *runs, uint32_t code, int *done) {
    switch (code) {
    case 0:
        return end_run_line(runs, done);
    case 1:
        if (runs->y >= 0)
            leave_run_row(*runs);
        *done = 1;
        return NULL;
    case 2:
        return move_runs(runs);
    default:
        return put_literal(runs, code);
    }
}

// RLE8 and RLE4: runs and literal strings within a row, end of line, end of
// picture and moves. Anything that would land outside the picture refuses
// the file. Pixels it never sets stay see-through.
const char *read_runs(const unsigned char *data, size_t size, const BmpHeader *h,
                      DecodedPicture *picture) {
    Runs runs = {byte_reader(data, size), picture, h->compression == BI_RLE4_, 0, picture->h - 1};
    runs.r.pos = h->pixels_at;
    clear_run_row(runs);
    for (;;) {
        if (bytes_left(&runs.r) < 2)
            return REASON_TRUNCATED;
        uint32_t count = read_u8(&runs.r);
        uint32_t value = read_u8(&runs.r);
        int done = 0;
        const char *problem =
            count ? put_run(&runs, count, value) : run_escape(&runs, value, &done);
        if (problem || done)
            return problem;
    }
}

const char *decode(const unsigned char *data, size_t size, DecodedPicture *picture) {
    BmpHeader h;
    const char *problem = parse_header(data, size, &h);
    if (problem)
        return problem;
    ByteReader r = byte_reader(data, size);
    r.pos = h.palette_at;
    for (size_t i = 0; i < h.palette_entries; i++) {
        PictureColour &c = picture->palette[i];
        c.b = (uint8_t)read_u8(&r);
        c.g = (uint8_t)read_u8(&r);
        c.r = (uint8_t)read_u8(&r);
        c.a = 255;
        if (h.entry_bytes == 4)
            read_u8(&r);
    }
    if (run_length(&h))
        return read_runs(data, size, &h, picture);
    int any_alpha = 0;
    problem = read_rows(data, size, &h, picture, &any_alpha);
    // A fourth byte or an alpha mask left at 0 everywhere is no
    // transparency: such a file is opaque in every other program too.
    if (!problem && h.alpha.mask && !any_alpha) {
        picture->opaque = 1;
        problem = read_rows(data, size, &h, picture, &any_alpha);
    }
    return problem;
}

} // namespace

const PictureFormat BMP_FORMAT = {"BMP", "bmp", 1, has_signature, read_header, decode};
