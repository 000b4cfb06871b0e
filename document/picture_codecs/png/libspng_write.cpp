// PNG written by libspng, into memory.
#include "document/picture_codecs/png_write.h"

#include <spng.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

const int PNG_PICTURES_WRITTEN = 1;

namespace {

// A 6-bit palette component widened to 8 bits, as the window shows it.
uint8_t widen(int v) {
    // The top two bits fill the freed low ones, so the range keeps its ends: 0 stays 0, 63 becomes
    // 252 | 3 = 255, and 32 becomes 128 | 2 = 130.
    return (uint8_t)((v << 2) | (v >> 4));
}

// Hands header, palette, transparency and pixels to ctx in that order. Once error is set the later
// calls are skipped, so the first failure is the one returned; 0 means the finished PNG waits in
// ctx.
int encode(spng_ctx *ctx, BITMAP *picture, int w, int h, const RGB *palette) {
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    struct spng_ihdr ihdr;
    memset(&ihdr, 0, sizeof(ihdr));
    ihdr.width = (uint32_t)w;
    ihdr.height = (uint32_t)h;
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_INDEXED;
    int error = spng_set_ihdr(ctx, &ihdr);
    struct spng_plte plte;
    memset(&plte, 0, sizeof(plte));
    plte.n_entries = 256;
    for (int i = 0; i < 256; i++) {
        plte.entries[i].red = widen(palette[i].r);
        plte.entries[i].green = widen(palette[i].g);
        plte.entries[i].blue = widen(palette[i].b);
    }
    if (!error)
        error = spng_set_plte(ctx, &plte);
    // Only entry 0 has an alpha of its own; the rest stay opaque.
    struct spng_trns trns;
    memset(&trns, 0, sizeof(trns));
    trns.n_type3_entries = 1;
    trns.type3_alpha[0] = 0;
    if (!error)
        error = spng_set_trns(ctx, &trns);
    // The library takes one block without gaps, while the bitmap may be wider than w, so rows are
    // packed: with w = 3, row 2 starts at byte 6.
    std::vector<unsigned char> rows((size_t)w * (size_t)h);
    for (int y = 0; y < h; y++)
        memcpy(&rows[(size_t)y * (size_t)w], picture->line[y], (size_t)w);
    if (!error)
        error =
            spng_encode_image(ctx, rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    return error;
}

} // namespace

int encode_png_indexed(BITMAP *picture, int w, int h, const RGB *palette,
                       std::vector<unsigned char> *out, char *reason, size_t reason_size) {
    out->clear();
    // encode copies w bytes from each of h lines, one byte a pixel; these bounds keep that copy
    // inside the bitmap.
    if (bitmap_color_depth(picture) != 8 || w <= 0 || h <= 0 || w > picture->w || h > picture->h) {
        snprintf(reason, reason_size, "There is no picture to write.");
        return 0;
    }
    std::unique_ptr<spng_ctx, void (*)(spng_ctx *)> ctx(spng_ctx_new(SPNG_CTX_ENCODER),
                                                        spng_ctx_free);
    if (!ctx) {
        snprintf(reason, reason_size, "Not enough memory.");
        return 0;
    }
    int error = encode(ctx.get(), picture, w, h, palette);
    size_t size = 0;
    // The caller owns this buffer and must release it with free. It is asked for only after encode
    // succeeded, so an earlier error is kept for the message.
    std::unique_ptr<void, void (*)(void *)> png(
        error ? NULL : spng_get_png_buffer(ctx.get(), &size, &error), free);
    if (!png) {
        snprintf(reason, reason_size, "The PNG could not be made: %s.", spng_strerror(error));
        return 0;
    }
    const unsigned char *bytes = (const unsigned char *)png.get();
    out->assign(bytes, bytes + size);
    return 1;
}
