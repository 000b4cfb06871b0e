// TGA: colour-mapped (8-bit indices), true colour (15/16, 24, 32 bits) and
// grey, plain or run-length encoded.
#include <stdlib.h>
#include <string.h>

#include "document/picture_decode.h"

namespace {

// The fields read at the start of decode_tga add up to exactly this many bytes, so one size check
// covers them all.
enum { TGA_HEADER = 18 };

// The colour of one pixel of `bytes` bytes as (r, g, b) in 0..255.
void pixel_colour(const unsigned char *p, int bytes, int *r, int *g, int *b) {
    if (bytes == 2) {
        // Low byte first, five bits a channel, red highest: bytes 00 7C give 0x7C00, which is red
        // 31, green 0, blue 0. The top bit is ignored.
        unsigned v = p[0] | p[1] << 8;
        *r = _rgb_scale_5[v >> 10 & 31];
        *g = _rgb_scale_5[v >> 5 & 31];
        *b = _rgb_scale_5[v & 31];
    } else if (bytes >= 3) {
        *r = p[2];
        *g = p[1];
        *b = p[0];
    } else {
        *r = *g = *b = p[0];
    }
}

} // namespace

// Settles every question the header can answer before the bitmap exists, so those refusals have
// nothing to free. NULL always comes with a reason, but a failure after the palette is cleared
// leaves the caller's palette changed.
BITMAP *decode_tga(const unsigned char *data, size_t size, RGB *palette, const char **reason) {
    if (size < TGA_HEADER) {
        *reason = REASON_UNREADABLE;
        return NULL;
    }
    ByteReader r = byte_reader(data, size);
    unsigned id_length = read_u8(&r);
    unsigned map_type = read_u8(&r);
    unsigned image_type = read_u8(&r);
    read_le16(&r); // first entry
    unsigned map_length = read_le16(&r);
    unsigned map_entry_bits = read_u8(&r);
    skip_bytes(&r, 4); // origin
    long w = read_le16(&r), h = read_le16(&r);
    unsigned bits = read_u8(&r);
    unsigned descriptor = read_u8(&r);

    int compressed = image_type & 8;
    unsigned kind = image_type & ~8u;
    // Bit 8 marks run-length encoding and the low bits the kind, so types 1 to 3 and 9 to 11 pass:
    // type 10 is kind 2, compressed.
    int known = (image_type & ~(8u | 3u)) == 0 && kind >= 1 && kind <= 3 && map_type <= 1;
    if (known && kind == 1)
        known = map_type == 1 && bits == 8;
    else if (known && kind == 2)
        known = map_type == 0 && (bits == 15 || bits == 16 || bits == 24 || bits == 32);
    else if (known && kind == 3)
        known = map_type == 0 && bits == 8;
    if (!known) {
        *reason = REASON_UNREADABLE;
        return NULL;
    }
    const char *size_problem = picture_size_problem(w, h);
    if (size_problem) {
        *reason = size_problem;
        return NULL;
    }
    // The map is written straight into palette, which has PAL_SIZE entries.
    if (map_type == 1 && map_length > PAL_SIZE) {
        *reason = REASON_UNREADABLE;
        return NULL;
    }
    if (map_type == 1 && map_entry_bits != 15 && map_entry_bits != 16 && map_entry_bits != 24 &&
        map_entry_bits != 32) {
        *reason = REASON_UNREADABLE;
        return NULL;
    }
    // The identification text lies between the header and the colour map.
    if (!skip_bytes(&r, id_length)) {
        *reason = REASON_TRUNCATED;
        return NULL;
    }
    clear_palette(palette);
    if (map_type == 1) {
        // Rounds 15 bits up to 2 bytes; 16, 24 and 32 give 2, 3 and 4.
        int entry = (map_entry_bits + 1) / 8;
        // The loop below reads through r.data directly, so the whole map must be present first.
        if ((size_t)map_length * entry > bytes_left(&r)) {
            *reason = REASON_TRUNCATED;
            return NULL;
        }
        for (unsigned i = 0; i < map_length; i++) {
            int red, green, blue;
            pixel_colour(r.data + r.pos, entry, &red, &green, &blue);
            r.pos += entry;
            // Palette channels run from 0 to 63, so 255 becomes 63.
            palette[i].r = red / 4;
            palette[i].g = green / 4;
            palette[i].b = blue / 4;
        }
    } else if (kind == 3) {
        // Grey pixels are stored as indices, so each index gets its own grey: 200 becomes 50 in
        // all three channels.
        for (int i = 0; i < PAL_SIZE; i++)
            palette[i].r = palette[i].g = palette[i].b = i / 4;
    }

    int bytes = (bits + 1) / 8;
    BITMAP *b = create_picture(kind == 2 ? 24 : 8, (int)w, (int)h, reason);
    if (!b)
        return NULL;
    // Pixels in file order, one stream over the whole picture; a packet that
    // runs past the last pixel refuses the file.
    long total = w * h, n = 0;
    const char *problem = NULL;
    // Places the next pixel by its number n. Rows run from the bottom up unless descriptor has
    // 0x20: in a picture 4 wide and 3 high, pixel 5 is x 1 of row 1, and pixel 0 lands on y 2 or,
    // with the bit set, on y 0.
    auto store = [&](const unsigned char *p) {
        long x = n % w, row = n / w;
        long y = descriptor & 0x20 ? row : h - 1 - row;
        if (kind == 2) {
            int red, green, blue;
            pixel_colour(p, bytes, &red, &green, &blue);
            putpixel(b, (int)x, (int)y, makecol24(red, green, blue));
        } else {
            b->line[y][x] = p[0];
        }
        n++;
    };
    while (n < total && !problem) {
        // Without compression the whole picture counts as one raw packet, and the loop runs once.
        long count = total - n;
        int repeat = 0;
        if (compressed) {
            if (!bytes_left(&r)) {
                problem = REASON_TRUNCATED;
                break;
            }
            unsigned packet = read_u8(&r);
            repeat = packet & 0x80;
            // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, 0x03 is
            // followed by 4 separate pixels.
            count = (packet & 0x7F) + 1;
            // Keeps n from passing total, so store never computes a row outside the bitmap.
            if (count > total - n) {
                problem = REASON_UNREADABLE;
                break;
            }
        }
        // A run carries a single pixel: at 24 bits, 0x83 needs 3 bytes and 0x03 needs 12.
        size_t need = repeat ? bytes : (size_t)count * bytes;
        if (need > bytes_left(&r)) {
            problem = REASON_TRUNCATED;
            break;
        }
        const unsigned char *p = r.data + r.pos;
        for (long i = 0; i < count; i++)
            store(repeat ? p : p + i * bytes);
        r.pos += need;
    }
    // The unfinished bitmap still belongs to this function.
    if (problem) {
        destroy_bitmap(b);
        *reason = problem;
        return NULL;
    }
    return kind == 2 ? true_colour_to_8_bit(b, palette, reason) : b;
}
