/*
 * Decodes a PNG, from memory or from a path, into an 8-bit bitmap that uses the indices of a
 * palette the caller supplies. The header is checked first, then whether this build reads PNG,
 * then each chunk's length and checksum up to the end mark; bytes that pass go to
 * decode_png_pixels. The pixels it returns are matched to the target palette through a cache that
 * lives for one picture. A file is read whole, under a byte cap, and then takes the same path.
 */
#include "document/png_picture.h"

#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "document/picture_formats.h"
#include "platform/file_open.h"

// A PNG file this large is no picture of at most 4096 x 4096 pixels.
static const long MAX_FILE_BYTES = 256L * 1024 * 1024;

static const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Signature, then the IHDR chunk: length, name, width, height, depth, type.
enum { HEADER_BYTES = 8 + 4 + 4 + 13 };

// PNG stores numbers with the highest byte first: 00 00 01 00 is 256. The casts come before the
// shifts because a byte of 128 or more, shifted by 24 as an int, would not fit.
static uint32_t big_endian(const unsigned char *p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}

int looks_like_png(const unsigned char *bytes, size_t size) {
    return size >= sizeof(PNG_SIGNATURE) && memcmp(bytes, PNG_SIGNATURE, 8) == 0;
}

// A matching name settles it without opening the file, so 1 does not mean that the file exists.
// Otherwise a file that cannot be opened, or has fewer than eight bytes, counts as no PNG.
int is_png_path(const char *path) {
    if (ustricmp(get_extension(path), "png") == 0)
        return 1;
    unsigned char start[sizeof(PNG_SIGNATURE)];
    FILE *f = open_file(path, "rb");
    if (!f)
        return 0;
    size_t got = fread(start, 1, sizeof(start), f);
    fclose(f);
    return looks_like_png(start, got);
}

// Width and height from the header, checked before the decoder sees them.
static int check_header(const unsigned char *bytes, size_t size, char *reason, size_t reason_size) {
    if (!looks_like_png(bytes, size)) {
        snprintf(reason, reason_size, "It is not a PNG picture.");
        return 0;
    }
    // The size test must come first, as it guards the reads after it. The length stands at byte 8
    // and must be 13, the name at 12, the width at 16 and the height at 20.
    if (size < HEADER_BYTES || big_endian(bytes + 8) != 13 || memcmp(bytes + 12, "IHDR", 4)) {
        snprintf(reason, reason_size, "The PNG file is cut short or damaged.");
        return 0;
    }
    uint32_t w = big_endian(bytes + 16), h = big_endian(bytes + 20);
    // Both sides bounded, so width x height x 4 bytes fits easily.
    if (w == 0 || h == 0 || w > PNG_MAX_SIDE || h > PNG_MAX_SIDE) {
        snprintf(reason, reason_size, "It is %lu x %lu pixels; at most %d x %d.", (unsigned long)w,
                 (unsigned long)h, PNG_MAX_SIDE, PNG_MAX_SIDE);
        return 0;
    }
    return 1;
}

// The CRC-32 that PNG uses, one table step per byte. The table is filled on the first call; entry
// 1 serves as the mark for that because it is non-zero once filled, while entry 0 stays 0.
static uint32_t chunk_crc(const unsigned char *p, size_t n) {
    static uint32_t table[256];
    if (!table[1])
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t c = i;
            for (int k = 0; k < 8; k++)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; i++)
        c = table[(c ^ p[i]) & 255] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Every chunk whole with its checksum, up to IEND: a file cut short or
// damaged is refused before the decoder, which would lose the picture it
// has begun on such a file.
static int chunks_sound(const unsigned char *bytes, size_t size) {
    // A chunk is 4 bytes of length, 4 of name, the data and 4 of checksum, so 12 besides its data.
    // IHDR with 13 data bytes moves at from 8 to 33.
    size_t at = sizeof(PNG_SIGNATURE);
    while (size - at >= 12) {
        uint32_t length = big_endian(bytes + at);
        // Compared by subtraction, so a huge length cannot wrap a sum. The loop condition keeps
        // the right side from going below zero, and this test keeps at from passing size.
        if (length > size - at - 12)
            return 0;
        // The checksum covers the name and the data but not the length, hence the start at 4 and
        // the 4 added.
        if (chunk_crc(bytes + at + 4, 4 + (size_t)length) != big_endian(bytes + at + 8 + length))
            return 0;
        if (memcmp(bytes + at + 4, "IEND", 4) == 0)
            return 1;
        at += 12 + (size_t)length;
    }
    return 0;
}

// Nearest entry 1..255 of target for a colour on 0..63, remembered per colour.
struct NearestCache {
    // The remembered answers hold for this palette only, so its entries must not change while the
    // cache is in use.
    const RGB *target;
    std::vector<short> known = std::vector<short>(64 * 64 * 64, -1);
    int find(int r, int g, int b) {
        // Six bits for each component: 63, 0, 1 gives slot 258049. Being a reference, slot stores
        // the answer in the table; -1 marks a colour not yet looked up.
        short &slot = known[(size_t)((r << 12) | (g << 6) | b)];
        if (slot < 0) {
            int best = INT_MAX, winner = 1;
            for (int d = 1; d < 256; d++) {
                int distance = abs(r - target[d].r) + abs(g - target[d].g) + abs(b - target[d].b);
                // Strictly less, so the lowest index wins among equal distances.
                if (distance < best) {
                    best = distance;
                    winner = d;
                }
            }
            slot = (short)winner;
        }
        return slot;
    }
};

// The decoded picture (8, 24 or 32 bits) in target's indices.
static BITMAP *match_to(BITMAP *decoded, const RGB *own, const RGB *target) {
    BITMAP *picture = create_bitmap_ex(8, decoded->w, decoded->h);
    if (!picture)
        return NULL;
    NearestCache nearest{target};
    int depth = bitmap_color_depth(decoded);
    for (int y = 0; y < decoded->h; y++) {
        for (int x = 0; x < decoded->w; x++) {
            int c = getpixel(decoded, x, y);
            int r, g, b, a = 255;
            if (depth == 8) {
                r = own[c].r;
                g = own[c].g;
                b = own[c].b;
            } else {
                // Brings 0..255 down to the palette's 0..63, so 255 becomes 63.
                r = getr_depth(depth, c) >> 2;
                g = getg_depth(depth, c) >> 2;
                b = getb_depth(depth, c) >> 2;
                if (depth == 32)
                    a = geta32(c);
            }
            putpixel(picture, x, y, a < 128 ? 0 : nearest.find(r, g, b));
        }
    }
    return picture;
}

BITMAP *decode_png_picture(const unsigned char *bytes, size_t size, const RGB *target, char *reason,
                           size_t reason_size) {
    if (!check_header(bytes, size, reason, reason_size))
        return NULL;
    // Asked after the header check, so a file that is no PNG is refused as such in either build.
    if (!PNG_PICTURES_READ) {
        snprintf(reason, reason_size, "It is a PNG picture, which this editor cannot read.");
        return NULL;
    }
    // The decoder takes the size as an int.
    if (size > (size_t)INT_MAX) {
        snprintf(reason, reason_size, "The PNG file is too large.");
        return NULL;
    }
    if (!chunks_sound(bytes, size)) {
        snprintf(reason, reason_size, "The PNG file is cut short or damaged.");
        return NULL;
    }
    // The file's own depth and alpha, with no gamma applied: the pixels are
    // matched as stored.
    PALETTE own;
    // own is filled only for an 8-bit picture, and match_to reads it only at that depth.
    BITMAP *decoded = decode_png_pixels(bytes, (int)size, own);
    if (!decoded) {
        snprintf(reason, reason_size, "The PNG data is damaged or not supported.");
        return NULL;
    }
    BITMAP *picture = match_to(decoded, own, target);
    destroy_bitmap(decoded);
    if (!picture)
        snprintf(reason, reason_size, "Not enough memory for the picture.");
    return picture;
}

BITMAP *read_png_picture(const char *path, const RGB *target, char *reason, size_t reason_size) {
    FILE *f = open_file(path, "rb");
    if (!f) {
        snprintf(reason, reason_size, "%s.", strerror(errno));
        return NULL;
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t got;
    int too_large = 0;
    // The cap is tested before each block is added, so memory stays bounded however long the file
    // is. A return of 0 means the end or an error, which ferror tells apart before the file is
    // closed.
    while ((got = fread(chunk, 1, sizeof(chunk), f)) > 0) {
        if (bytes.size() + got > (size_t)MAX_FILE_BYTES) {
            too_large = 1;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    int failed = ferror(f);
    fclose(f);
    if (failed) {
        snprintf(reason, reason_size, "The file could not be read.");
        return NULL;
    }
    if (too_large) {
        snprintf(reason, reason_size, "The file is larger than %ld MB.",
                 MAX_FILE_BYTES / (1024 * 1024));
        return NULL;
    }
    // An empty file may give a null pointer here, but with size 0 the signature test fails before
    // reading any byte.
    return decode_png_picture(bytes.data(), bytes.size(), target, reason, reason_size);
}
