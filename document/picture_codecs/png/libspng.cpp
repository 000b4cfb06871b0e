// PNG pixels through libspng, a decoder made for untrusted files: it checks
// every chunk, keeps to the limits it is given and frees all it made when a
// file turns out damaged. Palette, grey and true-colour pictures of every
// depth, interlaced or not, come out as 8-bit red, green, blue and alpha,
// with no gamma applied, so the colours are matched as stored.
#include <errno.h>
#include <spng.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

#include "document/picture_codecs/picture_formats.h"
#include "document/picture_codecs/picture_read.h"
#include "document/picture_codecs/png_read.h"
#include "document/picture_codecs/read_progress.h"
#include "platform/error_text.h"

namespace {

// Text and other side chunks are not the picture: a file may not make the
// library hold more of them than this.
const size_t SIDE_CHUNK_LIMIT = 8u * 1024 * 1024;

const char *problem_of(int error) {
    switch (error) {
    case SPNG_IO_EOF:
    case SPNG_EOF:
    case SPNG_EIDAT_TOO_SHORT:
        return REASON_TRUNCATED;
    case SPNG_EMEM:
        return error_text(ENOMEM);
    case SPNG_EUSER_WIDTH:
    case SPNG_EUSER_HEIGHT:
    case SPNG_ECHUNK_LIMITS:
        return REASON_TOO_LARGE;
    default:
        return REASON_DAMAGED;
    }
}

const char *decode_rows(spng_ctx *ctx, const unsigned char *data, size_t size,
                        DecodedPicture *picture) {
    spng_set_image_limits(ctx, PICTURE_MAX_SIDE, PICTURE_MAX_SIDE);
    spng_set_chunk_limits(ctx, SIDE_CHUNK_LIMIT, SIDE_CHUNK_LIMIT);
    int error = spng_set_png_buffer(ctx, data, size);
    struct spng_ihdr ihdr;
    if (!error)
        error = spng_get_ihdr(ctx, &ihdr);
    if (error)
        return problem_of(error);
    if ((int64_t)ihdr.width != picture->w || (int64_t)ihdr.height != picture->h)
        return REASON_DAMAGED;
    size_t row_bytes = (size_t)picture->w * sizeof(PictureColour);
    size_t needed = 0;
    error = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &needed);
    if (error)
        return problem_of(error);
    if (needed != row_bytes * (size_t)picture->h)
        return REASON_DAMAGED;
    // An interlaced picture comes in seven passes that each fill some
    // pixels of some rows, so it is held whole until the last; any other
    // is matched row by row.
    std::unique_ptr<PictureColour, void (*)(void *)> whole(NULL, free);
    if (ihdr.interlace_method) {
        whole.reset((PictureColour *)calloc((size_t)picture->w * (size_t)picture->h,
                                            sizeof(PictureColour)));
        if (!whole)
            return error_text(ENOMEM);
    }
    error =
        spng_decode_image(ctx, NULL, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    // The passes hold the rows nearly twice over in all.
    int64_t total_rows = whole ? (int64_t)picture->h * 15 / 8 + 7 : picture->h;
    int64_t rows_done = 0;
    while (!error) {
        struct spng_row_info row;
        error = spng_get_row_info(ctx, &row);
        if (error)
            break;
        if (row.row_num >= (uint32_t)picture->h)
            return REASON_DAMAGED;
        PictureColour *out =
            whole ? whole.get() + (size_t)row.row_num * (size_t)picture->w : picture->row;
        error = spng_decode_row(ctx, out, row_bytes);
        if (!whole && (!error || error == SPNG_EOI))
            put_colour_row(picture, row.row_num, out);
        report_read_progress(++rows_done, total_rows);
    }
    if (error != SPNG_EOI)
        return problem_of(error);
    for (int32_t y = 0; whole && y < picture->h; y++)
        put_colour_row(picture, y, whole.get() + (size_t)y * (size_t)picture->w);
    return NULL;
}

const char *decode(const unsigned char *data, size_t size, DecodedPicture *picture) {
    // Every chunk's checksum covers the compressed bytes, so the checksum
    // of the data they inflate to adds nothing but time.
    spng_ctx *ctx = spng_ctx_new(SPNG_CTX_IGNORE_ADLER32);
    if (!ctx)
        return error_text(ENOMEM);
    const char *problem = decode_rows(ctx, data, size, picture);
    spng_ctx_free(ctx);
    return problem;
}

} // namespace

const PictureFormat PNG_FORMAT = {"PNG", "png", 1, png_has_signature, read_png_header, decode};

const char IMAGE_FILTER_EXTENSIONS[] = "pcx;bmp;tga;lbm;png";
const char IMAGE_FILTER_LABEL[] = "Image Files (*.pcx;*.bmp;*.tga;*.lbm;*.png)";
