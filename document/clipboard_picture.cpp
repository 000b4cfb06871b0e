/*
 * Turns an indexed picture into the bytes of a PNG, a DIB, a version 5 DIB or a BMP file, and
 * turns such bytes back into an indexed picture. Going out, encode_clipboard_picture checks the
 * picture and its size once, and the writers beneath it append a header and then the pixel rows to
 * a byte vector. Coming in, clipboard_picture_to_indices first gives a bare DIB a file header, so
 * that DIB and BMP go through the same decoder, and then shrinks a result that is too large.
 */
#include "document/clipboard_picture.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "document/picture_codecs/picture_formats.h"
#include "document/picture_codecs/picture_read.h"
#include "document/picture_codecs/png_write.h"

namespace {

enum : uint32_t { BI_RGB = 0, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6 };
enum { FILE_HEADER_BYTES = 14, INFO_HEADER_BYTES = 40, V5_HEADER_BYTES = 124 };
// "sRGB", the colour space a version 5 header names.
const uint32_t LCS_SRGB = 0x73524742;
const uint32_t LCS_GM_IMAGES = 4;
// 72 pixels to the inch.
const uint32_t PIXELS_PER_METRE = 2835;

// The low byte goes first, written byte by byte, so the layout does not depend on the processor's
// byte order.
void put16(std::vector<unsigned char> *out, uint32_t v) {
    out->push_back((unsigned char)(v & 0xFF));
    out->push_back((unsigned char)(v >> 8 & 0xFF));
}

void put32(std::vector<unsigned char> *out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

uint32_t get16(const unsigned char *p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8;
}

uint32_t get32(const unsigned char *p) {
    return get16(p) | get16(p + 2) << 16;
}

// A 6-bit palette component widened to 8 bits, as the window shows it.
unsigned char widen(int v) {
    // The top two bits are repeated at the bottom so that full brightness stays full: 63 becomes
    // 252 + 3 = 255, and 32 becomes 128 + 2 = 130.
    return (unsigned char)((v << 2) | (v >> 4));
}

void put_file_header(std::vector<unsigned char> *out, uint32_t file_size, uint32_t pixels_at) {
    out->push_back('B');
    out->push_back('M');
    put32(out, file_size);
    put32(out, 0);
    put32(out, pixels_at);
}

// The header both DIB forms begin with; rows are stored bottom-up, which
// every reader of the clipboard takes.
void put_info_header(std::vector<unsigned char> *out, uint32_t header_size, int w, int h, int bits,
                     uint32_t compression, uint32_t image_size) {
    // These are the first 40 bytes whatever header_size says; a caller naming a longer header must
    // append the rest itself.
    put32(out, header_size);
    put32(out, (uint32_t)w);
    // A positive height is what marks the rows as bottom-up, so the pixel loops must run from h -
    // 1 down to 0.
    put32(out, (uint32_t)h);
    put16(out, 1);
    put16(out, (uint32_t)bits);
    put32(out, compression);
    put32(out, image_size);
    put32(out, PIXELS_PER_METRE);
    put32(out, PIXELS_PER_METRE);
    put32(out, 0);
    put32(out, 0);
}

// 24 bits a pixel, no alpha: index 0 in its own colour.
void put_dib(BITMAP *picture, int w, int h, const RGB *palette, std::vector<unsigned char> *out) {
    // Each row is padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3
    // gives 16, so one zero byte follows them.
    uint32_t row_bytes = ((uint32_t)w * 3 + 3) & ~3u;
    put_info_header(out, INFO_HEADER_BYTES, w, h, 24, BI_RGB, row_bytes * (uint32_t)h);
    for (int y = h - 1; y >= 0; y--) {
        size_t start = out->size();
        for (int x = 0; x < w; x++) {
            const RGB &c = palette[picture->line[y][x]];
            out->push_back(widen(c.b));
            out->push_back(widen(c.g));
            out->push_back(widen(c.r));
        }
        out->resize(start + row_bytes, 0);
    }
}

// 32 bits a pixel by bit fields, alpha in the top byte: index 0 fully
// transparent, with no colour, as readers that take the colour as
// premultiplied by alpha expect.
void put_dib_v5(BITMAP *picture, int w, int h, const RGB *palette,
                std::vector<unsigned char> *out) {
    // Four-byte pixels keep every row aligned by themselves, so no padding is needed here.
    put_info_header(out, V5_HEADER_BYTES, w, h, 32, BI_BITFIELDS, (uint32_t)w * (uint32_t)h * 4);
    put32(out, 0x00FF0000); // red
    put32(out, 0x0000FF00); // green
    put32(out, 0x000000FF); // blue
    put32(out, 0xFF000000); // alpha
    put32(out, LCS_SRGB);
    // The fields must add up to V5_HEADER_BYTES, or the pixels start at the wrong place: 40 + 16
    // for the masks + 4 + 48 here + 4 + 12 = 124.
    out->resize(out->size() + 36 + 12, 0); // end points and gamma, unused for sRGB
    put32(out, LCS_GM_IMAGES);
    put32(out, 0); // no profile
    put32(out, 0);
    put32(out, 0);
    for (int y = h - 1; y >= 0; y--)
        for (int x = 0; x < w; x++) {
            int i = picture->line[y][x];
            const RGB &c = palette[i];
            out->push_back(i ? widen(c.b) : 0);
            out->push_back(i ? widen(c.g) : 0);
            out->push_back(i ? widen(c.r) : 0);
            out->push_back(i ? 255 : 0);
        }
}

// The picture itself when it fits; else a copy shrunk to fit, its
// proportions kept, each pixel taken from the one under its place as Load
// Image scales.
BITMAP *fit_within(BITMAP *picture, int max_w, int max_h) {
    // Takes over the picture: it comes back as the result or is destroyed, even when the copy
    // cannot be made, so the caller must not use it afterwards.
    if (picture->w <= max_w && picture->h <= max_h)
        return picture;
    int64_t w = max_w, h = max_h;
    // Cross-multiplying finds the side that limits the scale without fractions, in 64 bits so the
    // products cannot overflow. For 300 x 100 into 64 x 64, 19200 >= 6400, so the width stays 64
    // and the height is (6400 + 150) / 300 = 21.
    if ((int64_t)picture->w * max_h >= (int64_t)picture->h * max_w)
        h = ((int64_t)picture->h * max_w + picture->w / 2) / picture->w;
    else
        w = ((int64_t)picture->w * max_h + picture->h / 2) / picture->h;
    // A very thin picture can round to nothing: 1000 x 2 into 64 x 64 gives a height of 0, which
    // is raised to 1.
    BITMAP *small = create_bitmap_ex(8, w > 0 ? (int)w : 1, h > 0 ? (int)h : 1);
    if (small)
        stretch_blit(picture, small, 0, 0, picture->w, picture->h, 0, 0, small->w, small->h);
    destroy_bitmap(picture);
    return small;
}

} // namespace

int encode_clipboard_picture(BITMAP *picture, int w, int h, const RGB *palette,
                             ClipboardFormat format, std::vector<unsigned char> *out, char *reason,
                             size_t reason_size) {
    out->clear();
    // The writers index rows and columns without checks of their own, so w and h must lie within
    // the picture here.
    if (!picture || bitmap_color_depth(picture) != 8 || w <= 0 || h <= 0 || w > picture->w ||
        h > picture->h) {
        snprintf(reason, reason_size, "There is no picture to copy.");
        return 0;
    }
    switch (format) {
    case CLIPBOARD_PNG:
        return encode_png_indexed(picture, w, h, palette, out, reason, reason_size);
    case CLIPBOARD_DIB:
        put_dib(picture, w, h, palette, out);
        return 1;
    case CLIPBOARD_DIBV5:
        put_dib_v5(picture, w, h, palette, out);
        return 1;
    case CLIPBOARD_BMP: {
        // Built apart because the file header, which comes first, holds the total size.
        std::vector<unsigned char> dib;
        put_dib_v5(picture, w, h, palette, &dib);
        put_file_header(out, (uint32_t)(FILE_HEADER_BYTES + dib.size()),
                        FILE_HEADER_BYTES + V5_HEADER_BYTES);
        out->insert(out->end(), dib.begin(), dib.end());
        return 1;
    }
    }
    snprintf(reason, reason_size, "The clipboard's format is not known.");
    return 0;
}

const ClipboardFormat *clipboard_formats_read(int *count) {
    static const ClipboardFormat with_png[] = {CLIPBOARD_PNG, CLIPBOARD_DIBV5, CLIPBOARD_BMP,
                                               CLIPBOARD_DIB};
    if (PNG_FORMAT.decoded) {
        *count = 4;
        return with_png;
    }
    *count = 3;
    // Skips the PNG entry of the same static array, so the caller must not free the result.
    return with_png + 1;
}

std::vector<unsigned char> bmp_file_of_dib(const unsigned char *dib, size_t size) {
    std::vector<unsigned char> file;
    // Twelve bytes is the smallest header, and the upper limit keeps the file size within its
    // 32-bit field.
    if (size < 12 || size > UINT32_MAX - FILE_HEADER_BYTES)
        return file;
    uint32_t header = get32(dib);
    // In 64 bits, even the largest colour count a header can claim does not wrap round and slip
    // past the check on pixels_at.
    uint64_t table_entries = 0, entry_bytes = 4, masks = 0;
    uint32_t bits;
    if (header == 12) {
        // The oldest header: 16-bit sizes, three-byte palette entries.
        bits = get16(dib + 10);
        entry_bytes = 3;
        if (bits <= 8)
            table_entries = 1ull << bits;
    } else {
        // With at least 40 bytes present, the reads below, up to offset 35, stay inside the data.
        if (header < INFO_HEADER_BYTES || header > size)
            return file;
        bits = get16(dib + 14);
        uint32_t compression = get32(dib + 16);
        // A count of 0 stands for the full table at 8 bits or fewer. An 8-bit picture with a
        // 40-byte header then has 256 entries of 4 bytes, and its pixels start at 14 + 40 + 1024 =
        // 1078.
        uint32_t used = get32(dib + 32);
        if (bits <= 8)
            table_entries = used ? used : 1ull << bits;
        else
            table_entries = used;
        // Masks follow only the plain header; the later ones hold them.
        if (header == INFO_HEADER_BYTES)
            masks = compression == BI_BITFIELDS ? 12 : compression == BI_ALPHABITFIELDS ? 16 : 0;
    }
    if (bits > 32)
        return file;
    uint64_t pixels_at = FILE_HEADER_BYTES + (uint64_t)header + masks + table_entries * entry_bytes;
    if (pixels_at > FILE_HEADER_BYTES + (uint64_t)size)
        return file;
    file.reserve(FILE_HEADER_BYTES + size);
    put_file_header(&file, (uint32_t)(FILE_HEADER_BYTES + size), (uint32_t)pixels_at);
    file.insert(file.end(), dib, dib + size);
    return file;
}

BITMAP *clipboard_picture_to_indices(const ClipboardPicture &picture, const RGB *target, int max_w,
                                     int max_h, char *reason, size_t reason_size) {
    const std::vector<unsigned char> &bytes = picture.bytes;
    BITMAP *decoded = NULL;
    // The reason must have room for at least one character; emptying it keeps an earlier message
    // from showing through.
    reason[0] = 0;
    switch (picture.format) {
    case CLIPBOARD_PNG:
        decoded = picture_from_bytes_as(&PNG_FORMAT, bytes.data(), bytes.size(), target, reason,
                                        reason_size);
        break;
    case CLIPBOARD_BMP:
        decoded = picture_from_bytes_as(&BMP_FORMAT, bytes.data(), bytes.size(), target, reason,
                                        reason_size);
        break;
    case CLIPBOARD_DIB:
    case CLIPBOARD_DIBV5: {
        std::vector<unsigned char> file = bmp_file_of_dib(bytes.data(), bytes.size());
        if (file.empty())
            set_reason(reason, reason_size, REASON_TRUNCATED);
        else
            decoded = picture_from_bytes_as(&BMP_FORMAT, file.data(), file.size(), target, reason,
                                            reason_size);
        break;
    }
    }
    if (!decoded)
        return NULL;
    // The decoded picture now belongs to fit_within, so it is not destroyed here even on failure;
    // the caller owns what is returned.
    BITMAP *fitted = fit_within(decoded, max_w, max_h);
    if (!fitted)
        snprintf(reason, reason_size, "Not enough memory for the picture.");
    return fitted;
}
