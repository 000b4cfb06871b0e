/*
 * Turns the bytes of a picture file into an 8-bit bitmap, or into rows of colours passed to a
 * caller's callbacks. The entry points pick a format and meet in decode_as, which has the codec
 * read the header, checks the size, makes the buffers and then runs the codec's decode.
 * True-colour rows come back through put_colour_row while decoding is under way, whereas indices
 * are translated only afterwards, when the palette is complete. Failures travel as constant
 * strings, none meaning success, and are copied into the caller's reason buffer.
 */
#include "document/picture_codecs/picture_read.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

#include "document/palette_match.h"
#include "document/picture_codecs/picture_decode.h"
#include "document/picture_codecs/picture_formats.h"
#include "document/picture_codecs/read_progress.h"
#include "platform/error_text.h"

const char *const REASON_UNREADABLE = "not a picture the editor can read";
const char *const REASON_DEPTH = "a colour depth the editor cannot read";
const char *const REASON_TOO_NARROW = "too narrow";
const char *const REASON_TRUNCATED = "truncated";
const char *const REASON_DAMAGED = "damaged";

// A text longer than the buffer is cut and still ends in a zero byte; a caller that wants no
// reason may pass none or a size of 0.
void set_reason(char *reason, size_t reason_size, const char *text) {
    if (reason && reason_size)
        snprintf(reason, reason_size, "%s", text);
}

static void report_file_read(uint64_t done, uint64_t total) {
    report_read_progress((int64_t)done, (int64_t)total);
}

int read_picture_bytes(const char *path, FileBytes *out, char *reason, size_t reason_size) {
    begin_read_step(READ_STEP_FILE);
    return read_file_bytes(path, PICTURE_MAX_FILE_BYTES, out, reason, reason_size,
                           report_file_read) == FILE_READ_DONE;
}

// Header sizes can be zero or negative: a PCX with xmin 10 and xmax 5 gives a width of -4. Passing
// this check is also what lets make_decode narrow the sides to 32 bits.
const char *picture_size_problem(int64_t w, int64_t h) {
    if (w <= 0 || h <= 0)
        return REASON_UNREADABLE;
    if (w > PICTURE_MAX_SIDE || h > PICTURE_MAX_SIDE)
        return REASON_TOO_LARGE;
    return NULL;
}

// A row handed on as colours, with the alpha a file without it means.
static void hand_colour_row(DecodedPicture *p, int64_t y, const PictureColour *colours) {
    // Without opaque the codec's own row is passed on uncopied. Otherwise the alpha is overwritten
    // in p->row, which works even when colours is p->row itself, since each pixel is read before
    // its own place is written.
    if (!p->opaque) {
        p->colour_rows->row(p->colour_rows->to, (int32_t)y, colours);
        return;
    }
    for (int32_t x = 0; x < p->w; x++) {
        p->row[x] = colours[x];
        p->row[x].a = 255;
    }
    p->colour_rows->row(p->colour_rows->to, (int32_t)y, p->row);
}

void put_colour_row(DecodedPicture *p, int64_t y, const PictureColour *colours) {
    // This must come before any matching: make_decode creates no match when colour_rows is set.
    if (p->colour_rows) {
        hand_colour_row(p, y, colours);
        return;
    }
    unsigned char *out = p->out->line[y];
    // Or-ing with 255 forces full opacity, while or-ing with 0 leaves the alpha as it was.
    uint8_t alpha_floor = p->opaque ? 255 : 0;
    // Neighbours often share a colour: the last match is kept.
    PictureColour last = colours[0];
    // The first colour gets the same floor as those in the loop, so that the comparison there is
    // like with like. Reading colours[0] relies on a width of at least 1, which the size check
    // ensures.
    last.a |= alpha_floor;
    int last_index = match_colour(p->match, last.r, last.g, last.b, last.a);
    for (int32_t x = 0; x < p->w; x++) {
        PictureColour c = colours[x];
        c.a |= alpha_floor;
        if (c.r != last.r || c.g != last.g || c.b != last.b || c.a != last.a) {
            last = c;
            last_index = match_colour(p->match, c.r, c.g, c.b, c.a);
        }
        out[x] = (unsigned char)last_index;
    }
}

static void release_decode(DecodedPicture *picture) {
    if (picture->out)
        destroy_bitmap(picture->out);
    picture->out = NULL;
    free(picture->row);
    picture->row = NULL;
    free_palette_match(picture->match);
    picture->match = NULL;
}

// What a decode made, freed when it leaves the scope unless handed on.
struct Decoding {
    // Zeroed from the start, so the destructor finds null pointers for whatever make_decode did
    // not reach.
    DecodedPicture picture{};
    Decoding() = default;
    // A copy would hold the same pointers and free them a second time.
    Decoding(const Decoding &) = delete;
    Decoding &operator=(const Decoding &) = delete;
    ~Decoding() {
        release_decode(&picture);
    }
};

// What a picture of the header's size and kind is decoded into: 1, or 0
// when memory ran out (what was made is freed with the picture's owner).
static int make_decode(const PictureHeader &header, const RGB *target,
                       const ColourRows *colour_rows, DecodedPicture *picture) {
    picture->w = (int32_t)header.w;
    picture->h = (int32_t)header.h;
    picture->kind = header.kind;
    for (PictureColour &c : picture->palette)
        c = PictureColour{0, 0, 0, 255};
    // Alpha counts unless the codec's decode sets this.
    picture->opaque = 0;
    picture->row = NULL;
    picture->match = NULL;
    picture->colour_rows = colour_rows;
    // Made even when colours are handed on: a picture of indices is kept here until its palette is
    // known.
    picture->out = create_bitmap_ex(8, picture->w, picture->h);
    if (!picture->out)
        return 0;
    clear_to_color(picture->out, 0);
    // Colours handed on need a row of their own; matched ones a match.
    if (header.kind == PICTURE_TRUE_COLOUR || colour_rows) {
        picture->row = (PictureColour *)calloc((size_t)picture->w, sizeof(PictureColour));
        // target is set whenever this runs, as header_refused turns away true colour that has
        // neither a target nor colour_rows.
        if (header.kind == PICTURE_TRUE_COLOUR && !colour_rows)
            picture->match = new_palette_match(target);
        if (!picture->row || (!colour_rows && !picture->match))
            return 0;
    }
    return 1;
}

// A decoded picture of indices handed on row by row in its palette's colours.
static void hand_index_rows(DecodedPicture *picture) {
    // The one row buffer is refilled for each call, so a receiver must use or copy the colours
    // before it returns.
    for (int32_t y = 0; y < picture->h; y++) {
        const unsigned char *indices = picture->out->line[y];
        for (int32_t x = 0; x < picture->w; x++)
            picture->row[x] = picture->palette[indices[x]];
        picture->colour_rows->row(picture->colour_rows->to, y, picture->row);
    }
}

// 1 when a picture of the header's size and kind is not read for what is
// asked, with the reason.
static int header_refused(const PictureFormat *format, const PictureHeader &header,
                          const RGB *target, const ColourRows *colour_rows, char *reason,
                          size_t reason_size) {
    if (!format->decoded) {
        if (reason && reason_size)
            snprintf(reason, reason_size, "a %s picture, which this editor cannot read",
                     format->name);
        return 1;
    }
    const char *why = picture_size_problem(header.w, header.h);
    // The reason is compared by address, so picture_size_problem has to return this very constant.
    // The limit on the sides keeps the casts to int exact; a side of 100000 or more gets the plain
    // text below.
    if (why == REASON_TOO_LARGE && header.w <= 99999 && header.h <= 99999) {
        if (reason && reason_size)
            snprintf(reason, reason_size, "too large: %d x %d, at most %d x %d", (int)header.w,
                     (int)header.h, PICTURE_MAX_SIDE, PICTURE_MAX_SIDE);
        return 1;
    }
    // With no palette to match and no receiver, true colour has nowhere to go.
    if (!why && !target && !colour_rows && header.kind != PICTURE_INDEXED)
        why = REASON_DEPTH;
    if (why)
        set_reason(reason, reason_size, why);
    return why != NULL;
}

// The file's indices in out become target's. 0 when memory ran out.
static int match_indices(BITMAP *out, const PictureColour *palette, const RGB *target) {
    std::unique_ptr<PaletteMatch, void (*)(PaletteMatch *)> match(new_palette_match(target),
                                                                  free_palette_match);
    if (!match)
        return 0;
    // Each palette entry is matched once and pixels are then only looked up: a 1000 x 1000 picture
    // costs 256 matches, not a million.
    unsigned char table[256];
    for (int i = 0; i < 256; i++) {
        const PictureColour &c = palette[i];
        table[i] = (unsigned char)match_colour(match.get(), c.r, c.g, c.b, c.a);
    }
    // Rows are rewritten in place, so this may run only once per picture; a second pass would take
    // target indices for the file's.
    for (int y = 0; y < out->h; y++) {
        unsigned char *row = out->line[y];
        for (int x = 0; x < out->w; x++)
            row[x] = table[row[x]];
        report_read_progress(y + 1, out->h);
    }
    return 1;
}

// Header, size check, the picture made to its size, then the pixels, in
// target's indices; with no target only a picture of indices is read, and
// keeps them; with colour_rows, the colours go there and no picture is
// kept. 1 with the picture in *made (none for colours), or 0 with the reason.
static int decode_as(const PictureFormat *format, const unsigned char *data, size_t size,
                     const RGB *target, const ColourRows *colour_rows, BITMAP **made, char *reason,
                     size_t reason_size) {
    *made = NULL;
    begin_read_step(READ_STEP_DECODE);
    PictureHeader header;
    // Stands as the reason if read_header fails without giving its own.
    const char *why = REASON_UNREADABLE;
    if (!format->read_header(data, size, &header, &why)) {
        set_reason(reason, reason_size, why);
        return 0;
    }
    if (header_refused(format, header, target, colour_rows, reason, reason_size))
        return 0;
    // Declared before anything is allocated, so every return below frees what was made.
    Decoding decoding;
    DecodedPicture &picture = decoding.picture;
    if (!make_decode(header, target, colour_rows, &picture)) {
        set_reason(reason, reason_size, error_text(ENOMEM));
        return 0;
    }
    // The size has to go first, since decode may already hand over rows. If decode then fails, the
    // receiver has had begin, and perhaps some rows, although the result is 0.
    if (colour_rows)
        colour_rows->begin(colour_rows->to, picture.w, picture.h);
    why = format->decode(data, size, &picture);
    if (why) {
        set_reason(reason, reason_size, why);
        return 0;
    }
    if (colour_rows) {
        if (picture.kind == PICTURE_INDEXED)
            hand_index_rows(&picture);
        report_read_progress(1, 1);
        return 1;
    }
    begin_read_step(READ_STEP_MATCH);
    // With no target this is skipped and the bitmap keeps the file's own indices.
    if (picture.kind == PICTURE_INDEXED && target &&
        !match_indices(picture.out, picture.palette, target)) {
        set_reason(reason, reason_size, error_text(ENOMEM));
        return 0;
    }
    report_read_progress(1, 1);
    *made = picture.out;
    // The caller now owns the bitmap; clearing the pointer stops the destructor from destroying
    // it.
    picture.out = NULL;
    return 1;
}

BITMAP *picture_from_bytes_as(const PictureFormat *format, const unsigned char *data, size_t size,
                              const RGB *target, char *reason, size_t reason_size) {
    ReadProgressScope progress;
    BITMAP *made;
    // The result can be ignored because decode_as sets made to NULL before anything can fail.
    decode_as(format, data, size, target, NULL, &made, reason, reason_size);
    return made;
}

BITMAP *picture_from_bytes(const unsigned char *data, size_t size, const char *path,
                           const RGB *target, char *reason, size_t reason_size) {
    // A signature wins over the extension, so a PCX file named .bmp is still read as PCX.
    const PictureFormat *format = picture_format_of(data, size, path);
    if (!format) {
        set_reason(reason, reason_size, REASON_UNREADABLE);
        return NULL;
    }
    return picture_from_bytes_as(format, data, size, target, reason, reason_size);
}

BITMAP *read_picture_file(const char *path, const RGB *target, char *reason, size_t reason_size) {
    ReadProgressScope progress;
    // path goes along with the bytes because a format without a signature, such as TGA, is known
    // only by its extension.
    return read_and_decode(path, reason, reason_size, [&](const unsigned char *data, size_t size) {
        return picture_from_bytes(data, size, path, target, reason, reason_size);
    });
}

int picture_colours_from_bytes(const unsigned char *data, size_t size, const char *path,
                               const ColourRows *rows, char *reason, size_t reason_size) {
    ReadProgressScope progress;
    const PictureFormat *format = picture_format_of(data, size, path);
    if (!format) {
        set_reason(reason, reason_size, REASON_UNREADABLE);
        return 0;
    }
    // Only fills decode_as's parameter. rows must be set, for then this stays NULL even on success
    // and there is no bitmap to free.
    BITMAP *none;
    return decode_as(format, data, size, NULL, rows, &none, reason, reason_size);
}

int read_picture_colours(const char *path, const ColourRows *rows, char *reason,
                         size_t reason_size) {
    ReadProgressScope progress;
    // Owns the file's bytes until the decode in the return statement has finished with them.
    FileBytes bytes;
    if (!read_picture_bytes(path, &bytes, reason, reason_size))
        return 0;
    return picture_colours_from_bytes(bytes.data.get(), bytes.size, path, rows, reason,
                                      reason_size);
}
