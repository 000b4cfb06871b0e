// BMP: Windows (40-byte) and OS/2 (12-byte) headers; 1, 4 and 8 bits with a
// palette, RLE8 and RLE4, 16, 24 and 32 bits, and bit fields as the
// library's loader knows them.
#include <stdlib.h>
#include <string.h>

#include "document/picture_decode.h"

namespace {

enum { BI_RGB_ = 0, BI_RLE8_ = 1, BI_RLE4_ = 2, BI_BITFIELDS_ = 3 };
enum { FILE_HEADER = 14, WIN_INFO = 40, OS2_INFO = 12 };

// decode_bmp fills this and refuses bad sizes and depths before either row reader sees it.
struct BmpInfo {
    long w, h; // h > 0: bottom row first
    int bits;
    uint32_t compression;
    int rgb555; // 16-bit pixels are 5-5-5 (else 5-6-5)
};

void put_rgb(BITMAP *b, long x, long y, int r, int g, int bl) {
    putpixel(b, (int)x, (int)y, makecol24(r, g, bl));
}

// Uncompressed rows, padded to four bytes.
const char *read_rows(ByteReader *r, const BmpInfo *bi, BITMAP *b) {
    long rows = bi->h < 0 ? -bi->h : bi->h;
    // Each row takes a whole number of 32-bit words: 5 pixels of 24 bits are 120 bits, rounded up
    // to 4 words, 16 bytes.
    uint64_t stride = ((uint64_t)bi->w * bi->bits + 31) / 32 * 4;
    // Testing all rows at once, in 64 bits, lets the loops below index the data without further
    // checks.
    if (stride * (uint64_t)rows > bytes_left(r))
        return REASON_TRUNCATED;
    for (long i = 0; i < rows; i++) {
        // With 58 rows stored bottom first, i = 0 lands on y = 57.
        long y = bi->h < 0 ? i : rows - 1 - i;
        const unsigned char *row = r->data + r->pos + stride * i;
        for (long x = 0; x < bi->w; x++) {
            switch (bi->bits) {
            case 1:
                // The leftmost pixel is in the highest bit: x = 0 shifts by 7, x = 7 by 0.
                b->line[y][x] = row[x / 8] >> (7 - x % 8) & 1;
                break;
            case 4:
                // The left pixel of a pair is in the high four bits.
                b->line[y][x] = row[x / 2] >> (x % 2 ? 0 : 4) & 15;
                break;
            case 8:
                b->line[y][x] = row[x];
                break;
            case 16: {
                unsigned v = row[2 * x] | row[2 * x + 1] << 8;
                if (bi->rgb555)
                    put_rgb(b, x, y, _rgb_scale_5[v >> 10 & 31], _rgb_scale_5[v >> 5 & 31],
                            _rgb_scale_5[v & 31]);
                else
                    put_rgb(b, x, y, _rgb_scale_5[v >> 11 & 31], _rgb_scale_6[v >> 5 & 63],
                            _rgb_scale_5[v & 31]);
                break;
            }
            case 24:
                // The bytes are stored blue, green, red.
                put_rgb(b, x, y, row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            case 32:
                put_rgb(b, x, y, row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                break;
            }
        }
    }
    return NULL;
}

// RLE8 and RLE4: runs and literal strings within a row, end of line, end of
// picture and moves. Anything that would land outside the picture refuses
// the file.
const char *read_rle(ByteReader *r, const BmpInfo *bi, BITMAP *b) {
    int four = bi->compression == BI_RLE4_;
    long x = 0, y = bi->h - 1;
    for (;;) {
        if (bytes_left(r) < 2)
            return REASON_TRUNCATED;
        unsigned count = read_u8(r);
        unsigned value = read_u8(r);
        if (count > 0) {
            // x stays within 0 to w, so w - x is the room left in the row and cannot go negative.
            if (y < 0 || (long)count > bi->w - x)
                return REASON_UNREADABLE;
            // A four-bit run alternates two colours: count 3 with value 0x12 gives 1, 2, 1.
            for (unsigned j = 0; j < count; j++, x++)
                b->line[y][x] = four ? (j % 2 ? value & 15 : value >> 4) : value;
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            // Leaving the top row ends the picture, even with no end marker.
            if (--y < 0)
                return NULL;
        } else if (value == 1) { // end of picture
            return NULL;
        } else if (value == 2) { // move right and up
            if (bytes_left(r) < 2)
                return REASON_TRUNCATED;
            long dx = read_u8(r), dy = read_u8(r);
            x += dx;
            y -= dy;
            // x may equal w here: that is the place after a full row, where further pixels are
            // refused before they are drawn.
            if (x > bi->w || y < 0)
                return REASON_UNREADABLE;
        } else { // literal pixels, padded to a whole word
            size_t bytes = four ? (value + 1) / 2 : value;
            // Five four-bit pixels take 3 bytes and are padded to 4; pos moves by the padded count
            // so that the next code is read from its start.
            size_t padded = (bytes + 1) & ~(size_t)1;
            if (bytes_left(r) < padded)
                return REASON_TRUNCATED;
            if (y < 0 || (long)value > bi->w - x)
                return REASON_UNREADABLE;
            const unsigned char *p = r->data + r->pos;
            for (unsigned j = 0; j < value; j++, x++)
                b->line[y][x] = four ? (j % 2 ? p[j / 2] & 15 : p[j / 2] >> 4) : p[j];
            r->pos += padded;
        }
    }
}

} // namespace

// Returns a picture the caller owns, or null with *reason set. Headers are checked before the
// picture is allocated, and short_read is looked at after a group of reads instead of after each
// one.
BITMAP *decode_bmp(const unsigned char *data, size_t size, RGB *palette, const char **reason) {
    ByteReader r = byte_reader(data, size);
    if (read_le16(&r) != 0x4D42) { // "BM"
        *reason = REASON_UNREADABLE;
        return NULL;
    }
    skip_bytes(&r, 8);
    uint32_t pixels_at = read_le32(&r);
    uint32_t info_size = read_le32(&r);
    if (r.short_read) {
        *reason = REASON_TRUNCATED;
        return NULL;
    }
    // The defaults matter: the 12-byte header has no compression field, and 16-bit pixels without
    // masks are 5-5-5.
    BmpInfo bi = {0, 0, 0, BI_RGB_, 1};
    if (info_size == WIN_INFO) {
        bi.w = (int32_t)read_le32(&r);
        bi.h = (int32_t)read_le32(&r);
        read_le16(&r); // planes
        bi.bits = read_le16(&r);
        bi.compression = read_le32(&r);
        // The fields read so far take 20 of the 40 bytes; the other 20 are passed over so that
        // masks or palette come next.
        skip_bytes(&r, 20);
    } else if (info_size == OS2_INFO) {
        bi.w = read_le16(&r);
        bi.h = read_le16(&r);
        read_le16(&r);
        bi.bits = read_le16(&r);
    } else {
        *reason = REASON_UNREADABLE;
        return NULL;
    }
    if (r.short_read) {
        *reason = REASON_TRUNCATED;
        return NULL;
    }
    const char *size_problem = picture_size_problem(bi.w, bi.h < 0 ? -bi.h : bi.h);
    if (size_problem) {
        *reason = size_problem;
        return NULL;
    }
    int indexed = bi.bits == 1 || bi.bits == 4 || bi.bits == 8;
    int known = indexed || bi.bits == 16 || bi.bits == 24 || bi.bits == 32;
    int fits = bi.compression == BI_RGB_ || (bi.compression == BI_RLE8_ && bi.bits == 8) ||
               (bi.compression == BI_RLE4_ && bi.bits == 4) ||
               (bi.compression == BI_BITFIELDS_ && (bi.bits == 16 || bi.bits == 32));
    // Compressed rows run from the bottom up only.
    if (!known || !fits ||
        (bi.h < 0 && (bi.compression == BI_RLE8_ || bi.compression == BI_RLE4_))) {
        *reason = REASON_UNREADABLE;
        return NULL;
    }
    if (bi.compression == BI_BITFIELDS_) {
        uint32_t red = read_le32(&r);
        read_le32(&r);
        uint32_t blue = read_le32(&r);
        if (r.short_read) {
            *reason = REASON_TRUNCATED;
            return NULL;
        }
        if (bi.bits == 16 && blue == 0x1F && red == 0x7C00)
            bi.rgb555 = 1;
        else if (bi.bits == 16 && blue == 0x1F && red == 0xF800)
            bi.rgb555 = 0;
        else if (!(bi.bits == 32 && blue == 0xFF && red == 0xFF0000)) {
            *reason = REASON_UNREADABLE;
            return NULL;
        }
    }
    // Taken after the masks, so that they are not counted as palette room.
    size_t header_end = r.pos;
    if (pixels_at > size) {
        *reason = REASON_TRUNCATED;
        return NULL;
    }
    // The palette lies between the headers and the pixels.
    clear_palette(palette);
    if (indexed) {
        size_t entry = info_size == WIN_INFO ? 4 : 3;
        // With pixels at 1078 and headers ending at 54, the room is 1024 bytes, 256 entries of 4.
        // An offset inside the headers gives no entries, and the palette stays cleared.
        size_t room = pixels_at > header_end ? pixels_at - header_end : 0;
        size_t entries = room / entry;
        if (entries > PAL_SIZE)
            entries = PAL_SIZE;
        for (size_t i = 0; i < entries; i++) {
            // Components go from eight bits to the six of an RGB entry: 255 / 4 = 63.
            palette[i].b = read_u8(&r) / 4;
            palette[i].g = read_u8(&r) / 4;
            palette[i].r = read_u8(&r) / 4;
            if (entry == 4)
                read_u8(&r);
        }
    }
    // The palette loop may stop short of the pixels, so pos is set outright, and never back into
    // the headers.
    r.pos = pixels_at > header_end ? pixels_at : header_end;

    BITMAP *b = create_picture(indexed ? 8 : 24, (int)bi.w, (int)(bi.h < 0 ? -bi.h : bi.h), reason);
    if (!b)
        return NULL;
    const char *problem = bi.compression == BI_RLE8_ || bi.compression == BI_RLE4_
                              ? read_rle(&r, &bi, b)
                              : read_rows(&r, &bi, b);
    if (problem) {
        destroy_bitmap(b);
        *reason = problem;
        return NULL;
    }
    return indexed ? b : true_colour_to_8_bit(b, palette, reason);
}
