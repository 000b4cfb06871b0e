// TGA: colour-mapped (8-bit indices), true colour (15/16, 24 and 32 bits)
// and grey (8 bits, or 16 with alpha), plain or run-length encoded, with
// the alpha the descriptor names.
#include "document/picture_codecs/picture_decode.h"
#include "document/picture_codecs/picture_formats.h"
#include "document/picture_codecs/picture_read.h"
#include "document/picture_codecs/read_progress.h"

namespace {

enum { TGA_HEADER = 18 };
enum : uint32_t { MAPPED = 1, TRUE_COLOUR = 2, GREY = 3 };

struct TgaHeader {
    uint32_t id_length;
    uint32_t map_type;
    uint32_t kind; // MAPPED, TRUE_COLOUR or GREY
    int compressed;
    uint32_t map_first, map_length, map_entry_bits;
    int64_t w, h;
    uint32_t bits;
    uint32_t alpha_bits; // of each pixel, from the descriptor
    int top_first, right_first;
};

int known_depth(const TgaHeader *h) {
    switch (h->kind) {
    case MAPPED:
        return h->bits == 8;
    case GREY:
        return h->bits == 8 || h->bits == 16;
    default:
        return h->bits == 15 || h->bits == 16 || h->bits == 24 || h->bits == 32;
    }
}

// Whether the image type and the colour map go together: none, or why not.
const char *kind_problem(const TgaHeader *h, uint32_t image_type) {
    if ((image_type & ~(8u | 3u)) != 0 || h->kind < MAPPED || h->kind > GREY || h->map_type > 1)
        return REASON_UNREADABLE;
    if (h->kind == MAPPED && h->map_type != 1)
        return REASON_UNREADABLE;
    // A map in a picture that does not use it is skipped, but must be sound.
    uint32_t entry = h->map_entry_bits;
    if (h->map_type == 1 && entry != 15 && entry != 16 && entry != 24 && entry != 32)
        return REASON_UNREADABLE;
    if (h->kind == MAPPED && (uint64_t)h->map_first + h->map_length > 256)
        return REASON_UNREADABLE;
    return known_depth(h) ? NULL : REASON_DEPTH;
}

const char *parse_header(const unsigned char *data, size_t size, TgaHeader *h) {
    *h = TgaHeader{};
    if (size < TGA_HEADER)
        return REASON_UNREADABLE;
    ByteReader r = byte_reader(data, size);
    h->id_length = read_u8(&r);
    h->map_type = read_u8(&r);
    uint32_t image_type = read_u8(&r);
    h->map_first = read_le16(&r);
    h->map_length = read_le16(&r);
    h->map_entry_bits = read_u8(&r);
    skip_bytes(&r, 4); // origin
    h->w = read_le16(&r);
    h->h = read_le16(&r);
    h->bits = read_u8(&r);
    uint32_t descriptor = read_u8(&r);
    h->alpha_bits = descriptor & 0x0F;
    h->top_first = (descriptor & 0x20) != 0;
    h->right_first = (descriptor & 0x10) != 0;
    h->compressed = (image_type & 8) != 0;
    h->kind = image_type & ~8u;
    return kind_problem(h, image_type);
}

int read_header(const unsigned char *data, size_t size, PictureHeader *header,
                const char **reason) {
    TgaHeader h;
    const char *problem = parse_header(data, size, &h);
    if (problem) {
        *reason = problem;
        return 0;
    }
    int indexed = h.kind == MAPPED || (h.kind == GREY && h.bits == 8);
    *header = PictureHeader{h.w, h.h, indexed ? PICTURE_INDEXED : PICTURE_TRUE_COLOUR};
    return 1;
}

// A colour of the map or a true-colour pixel of `bits` bits, with alpha
// when the file has some there.
PictureColour colour_of(const unsigned char *p, uint32_t bits, uint32_t alpha_bits) {
    if (bits == 15 || bits == 16) {
        uint32_t v = p[0] | (uint32_t)p[1] << 8;
        uint8_t a = bits == 16 && alpha_bits == 1 && !(v & 0x8000) ? 0 : 255;
        return PictureColour{(uint8_t)((v >> 10 & 31) * 255 / 31),
                             (uint8_t)((v >> 5 & 31) * 255 / 31), (uint8_t)((v & 31) * 255 / 31),
                             a};
    }
    uint8_t a = bits == 32 && alpha_bits ? p[3] : 255;
    return PictureColour{p[2], p[1], p[0], a};
}

// The colour map, whose entries sit at map_first and on. The cursor ends
// past it.
const char *read_map(ByteReader *r, const TgaHeader *h, DecodedPicture *picture) {
    if (h->map_type != 1)
        return NULL;
    uint32_t entry = (h->map_entry_bits + 1) / 8;
    if ((uint64_t)h->map_length * entry > bytes_left(r))
        return REASON_TRUNCATED;
    if (h->kind == MAPPED) {
        // The map's alpha is the picture's, unless it is 0 everywhere.
        int any_alpha = 0;
        for (uint32_t i = 0; i < h->map_length; i++) {
            PictureColour c =
                colour_of(r->data + r->pos + (size_t)i * entry, h->map_entry_bits, h->alpha_bits);
            any_alpha |= c.a != 0;
            picture->palette[h->map_first + i] = c;
        }
        for (uint32_t i = 0; i < h->map_length && !any_alpha; i++)
            picture->palette[h->map_first + i].a = 255;
    }
    r->pos += (size_t)h->map_length * entry;
    return NULL;
}

// The pixels, from the cursor on, in file order: one stream over the whole
// picture, whose packets may run from one row into the next but not past
// the last pixel. True-colour rows are matched as each fills; *any_alpha is
// set when a pixel has some.
const char *read_pixels(ByteReader *r, const TgaHeader *h, DecodedPicture *picture,
                        int *any_alpha) {
    uint32_t bytes = (h->bits + 1) / 8;
    int64_t total = (int64_t)picture->w * picture->h, n = 0;
    int64_t x = 0, row = 0;
    auto row_y = [&]() { return h->top_first ? row : picture->h - 1 - row; };
    unsigned char *indices = picture->kind == PICTURE_INDEXED ? index_row(picture, row_y()) : NULL;
    auto store = [&](const unsigned char *p) {
        int64_t at = h->right_first ? picture->w - 1 - x : x;
        if (indices) {
            indices[at] = p[0];
        } else {
            PictureColour c = h->kind == GREY ? PictureColour{p[0], p[0], p[0], p[1]}
                                              : colour_of(p, h->bits, h->alpha_bits);
            *any_alpha |= c.a != 0;
            picture->row[at] = c;
        }
        n++;
        if (++x < picture->w)
            return;
        // A row is whole.
        if (!indices)
            put_colour_row(picture, row_y(), picture->row);
        report_read_progress(row + 1, picture->h);
        x = 0;
        if (++row < picture->h && indices)
            indices = index_row(picture, row_y());
    };
    while (n < total) {
        int64_t count = total - n;
        int repeat = 0;
        if (h->compressed) {
            if (!bytes_left(r))
                return REASON_TRUNCATED;
            uint32_t packet = read_u8(r);
            repeat = packet & 0x80;
            count = (packet & 0x7F) + 1;
            if (count > total - n)
                return REASON_UNREADABLE;
        }
        uint64_t need = repeat ? bytes : (uint64_t)count * bytes;
        if (need > bytes_left(r))
            return REASON_TRUNCATED;
        const unsigned char *p = r->data + r->pos;
        for (int64_t i = 0; i < count; i++)
            store(repeat ? p : p + i * bytes);
        r->pos += (size_t)need;
    }
    return NULL;
}

const char *decode(const unsigned char *data, size_t size, DecodedPicture *picture) {
    TgaHeader h;
    const char *problem = parse_header(data, size, &h);
    if (problem)
        return problem;
    ByteReader r = byte_reader(data, size);
    r.pos = TGA_HEADER;
    if (!skip_bytes(&r, h.id_length))
        return REASON_TRUNCATED;
    if ((problem = read_map(&r, &h, picture)) != NULL)
        return problem;
    if (h.kind == GREY && h.bits == 8)
        for (int i = 0; i < 256; i++)
            picture->palette[i] = PictureColour{(uint8_t)i, (uint8_t)i, (uint8_t)i, 255};
    const ByteReader start = r;
    int any_alpha = 0;
    problem = read_pixels(&r, &h, picture, &any_alpha);
    // A file that names alpha but leaves it 0 everywhere is opaque in every
    // other program too.
    int alpha_named = (h.kind == GREY && h.bits == 16) || (h.bits == 32 && h.alpha_bits) ||
                      (h.bits == 16 && h.alpha_bits == 1);
    if (!problem && picture->kind == PICTURE_TRUE_COLOUR && alpha_named && !any_alpha) {
        picture->opaque = 1;
        r = start;
        problem = read_pixels(&r, &h, picture, &any_alpha);
    }
    return problem;
}

} // namespace

const PictureFormat TGA_FORMAT = {"TGA", "tga", 1, NULL, read_header, decode};
