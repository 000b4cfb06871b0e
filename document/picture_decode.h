// What the picture decoders share: reading little and big endian numbers
// from a bounded buffer, checked picture sizes, and the step that brings a
// true-colour picture to 8 bits.
#pragma once

#include <allegro.h>
#include <stddef.h>
#include <stdint.h>

#include "document/picture_read.h"

// A cursor over bytes that never reads past the end: a read beyond it gives
// zeros and sets short_read.
struct ByteReader {
    const unsigned char *data;
    size_t size;
    size_t pos;
    int short_read;
};

inline ByteReader byte_reader(const unsigned char *data, size_t size) {
    return ByteReader{data, size, 0, 0};
}

inline size_t bytes_left(const ByteReader *r) {
    return r->pos < r->size ? r->size - r->pos : 0;
}

inline unsigned read_u8(ByteReader *r) {
    if (r->pos >= r->size) {
        r->short_read = 1;
        return 0;
    }
    return r->data[r->pos++];
}

inline unsigned read_le16(ByteReader *r) {
    unsigned lo = read_u8(r);
    return lo | read_u8(r) << 8;
}

inline uint32_t read_le32(ByteReader *r) {
    uint32_t lo = read_le16(r);
    return lo | (uint32_t)read_le16(r) << 16;
}

inline unsigned read_be16(ByteReader *r) {
    unsigned hi = read_u8(r);
    return hi << 8 | read_u8(r);
}

inline uint32_t read_be32(ByteReader *r) {
    uint32_t hi = read_be16(r);
    return hi << 16 | read_be16(r);
}

// Moves the cursor by n bytes; 0 (and short_read) when that passes the end.
inline int skip_bytes(ByteReader *r, size_t n) {
    if (n > bytes_left(r)) {
        r->pos = r->size;
        r->short_read = 1;
        return 0;
    }
    r->pos += n;
    return 1;
}

// The reason for a picture of w x h, or none when it may be read.
const char *picture_size_problem(long w, long h);

// A cleared bitmap of the given depth (8 or 24) and checked size, or none
// with *reason set.
BITMAP *create_picture(int depth, int w, int h, const char **reason);

// Brings a 24-bit picture to 8 bits with a palette made for it, as the
// library's loaders do; releases the 24-bit one. None when memory ran out.
BITMAP *true_colour_to_8_bit(BITMAP *picture, RGB *palette, const char **reason);

// Sets every entry of a 256-entry palette to black.
void clear_palette(RGB *palette);
