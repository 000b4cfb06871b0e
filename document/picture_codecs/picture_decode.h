// What the picture codecs share: a bounded reader of little and big endian
// numbers and the decoded picture every codec fills.
#pragma once

#include <allegro.h>
#include <stddef.h>
#include <stdint.h>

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

inline uint32_t read_u8(ByteReader *r) {
    if (r->pos >= r->size) {
        r->short_read = 1;
        return 0;
    }
    return r->data[r->pos++];
}

inline uint32_t read_le16(ByteReader *r) {
    uint32_t lo = read_u8(r);
    return lo | read_u8(r) << 8;
}

inline uint32_t read_le32(ByteReader *r) {
    uint32_t lo = read_le16(r);
    return lo | read_le16(r) << 16;
}

inline uint32_t read_be16(ByteReader *r) {
    uint32_t hi = read_u8(r);
    return hi << 8 | read_u8(r);
}

inline uint32_t read_be32(ByteReader *r) {
    uint32_t hi = read_be16(r);
    return hi << 16 | read_be16(r);
}

// Moves the cursor by n bytes; 0 (and short_read) when that passes the end.
inline int skip_bytes(ByteReader *r, uint64_t n) {
    if (n > bytes_left(r)) {
        r->pos = r->size;
        r->short_read = 1;
        return 0;
    }
    r->pos += (size_t)n;
    return 1;
}

// A colour on 0..255 with its opacity (255 opaque).
struct PictureColour {
    uint8_t r, g, b, a;
};

enum PictureKind {
    PICTURE_INDEXED,     // one byte a pixel, an index of the picture's palette
    PICTURE_TRUE_COLOUR, // one PictureColour a pixel
};

// What a codec reads from a header before any pixel: the picture's size and
// kind. Sizes are wide enough for any value a header can hold.
struct PictureHeader {
    int64_t w, h;
    PictureKind kind;
};

struct PaletteMatch;

// Where a picture's colours go when they are wanted as colours rather than
// indices (to be fitted and dithered later): its size first, then each row
// as it is decoded, in any order, each row at least once.
struct ColourRows {
    void (*begin)(void *to, int32_t w, int32_t h);
    void (*row)(void *to, int32_t y, const PictureColour *colours);
    void *to;
};

// A picture being decoded, into an 8-bit picture made to the size and kind
// its header gave, all 0 at first. A picture of indices gets the file's own
// indices, which the palette's colours replace once the decode is done (a
// palette may follow the pixels). A true-colour picture is matched to the
// target palette row by row as the codec hands its rows over, so that it is
// never held in full colour. With colour_rows set, the rows go there instead,
// and a picture of indices follows in its palette's colours once decoded.
struct DecodedPicture {
    int32_t w, h;
    PictureKind kind;
    PictureColour palette[256]; // indices: all opaque black at first
    BITMAP *out;
    // True colour: a row of w pixels for the codec to fill, the matches into
    // the target, and whether alpha is to be ignored.
    PictureColour *row;
    PaletteMatch *match;
    int opaque;
    const ColourRows *colour_rows;
};

inline unsigned char *index_row(DecodedPicture *p, int64_t y) {
    return p->out->line[y];
}

// Matches a row of w colours (often p->row) into row y of the picture.
void put_colour_row(DecodedPicture *p, int64_t y, const PictureColour *colours);

// The reason for a picture of w x h, or none when it may be read.
const char *picture_size_problem(int64_t w, int64_t h);
