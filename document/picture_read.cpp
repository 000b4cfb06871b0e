/*
 * Turns a named picture file into an 8-bit bitmap and its palette, or into a short reason for
 * refusing it. The extension picks a decoder from a table, then the file is read whole under a
 * size cap, decoded from memory and its bytes freed. The later functions allocate a checked
 * bitmap, bring true colour down to 8 bits and blank a palette. They pass a reason on as a
 * pointer, while the reading functions copy it into the caller's buffer.
 */
#include "document/picture_read.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "document/picture_decode.h"
#include "platform/file_open.h"

const char *const REASON_UNREADABLE = "not a picture the editor can read";
const char *const REASON_NOT_8_BIT = "not 8-bit";
const char *const REASON_TOO_NARROW = "too narrow";
const char *const REASON_TRUNCATED = "truncated";
const char *const REASON_TOO_LARGE = "too large";

// A null reason or a zero size means no text is wanted; text too long for the buffer is cut and
// still ends in a zero.
void set_reason(char *reason, size_t reason_size, const char *text) {
    if (reason && reason_size)
        snprintf(reason, reason_size, "%s", text);
}

int read_file_bytes(const char *path, long max_bytes, FileBytes *out, char *reason,
                    size_t reason_size) {
    // Emptied first, so that after any failure below out owns nothing and can still be given to
    // free_file_bytes.
    out->data = NULL;
    out->size = 0;
    // Only a regular file: a pipe or a device could block or never end.
    FileInfo info;
    if (!look_up_file(path, &info)) {
        set_reason(reason, reason_size, strerror(errno));
        return 0;
    }
    if (info.kind == FILE_KIND_FOLDER) {
        set_reason(reason, reason_size, strerror(EISDIR));
        return 0;
    }
    if (info.kind != FILE_KIND_REGULAR) {
        set_reason(reason, reason_size, REASON_UNREADABLE);
        return 0;
    }
    if (info.size > max_bytes) {
        set_reason(reason, reason_size, REASON_TOO_LARGE);
        return 0;
    }
    FILE *f = open_file(path, "rb");
    if (!f) {
        set_reason(reason, reason_size, strerror(errno));
        return 0;
    }
    // Read one byte more than allowed, to see a file that grew meanwhile.
    size_t capacity = (size_t)info.size + 1;
    // The extra byte also keeps an empty file from asking for zero bytes, for which malloc may
    // return null.
    unsigned char *data = (unsigned char *)malloc(capacity);
    if (!data) {
        fclose(f);
        set_reason(reason, reason_size, strerror(ENOMEM));
        return 0;
    }
    size_t got = fread(data, 1, capacity, f);
    int failed = ferror(f);
    // Kept before fclose, which may itself change errno.
    int saved_errno = errno;
    fclose(f);
    if (failed) {
        free(data);
        set_reason(reason, reason_size, strerror(saved_errno ? saved_errno : EIO));
        return 0;
    }
    // With a cap of 100 and a file first seen as 100 bytes, the buffer holds 101, so a 101st byte
    // shows that it grew past the cap.
    if (got > (size_t)max_bytes) {
        free(data);
        set_reason(reason, reason_size, REASON_TOO_LARGE);
        return 0;
    }
    out->data = data;
    out->size = got;
    return 1;
}

void free_file_bytes(FileBytes *bytes) {
    free(bytes->data);
    bytes->data = NULL;
    bytes->size = 0;
}

struct PictureFormat {
    const char *extension;
    PictureDecoder decode;
};

static const PictureFormat picture_formats[] = {
    {"pcx", decode_pcx},
    {"bmp", decode_bmp},
    {"tga", decode_tga},
    {"lbm", decode_lbm},
};

PictureDecoder picture_decoder_for(const char *path) {
    // The last dot counts only when it stands after the last slash: "old.bmp/face" has a dot in
    // its folder, not an extension, and gets no decoder.
    const char *dot = strrchr(path, '.');
    const char *slash = strrchr(path, '/');
    if (!dot || (slash && slash > dot))
        return NULL;
    for (const PictureFormat &f : picture_formats) {
        if (strcasecmp(dot + 1, f.extension) == 0)
            return f.decode;
    }
    return NULL;
}

BITMAP *read_picture_file(const char *path, RGB *palette, char *reason, size_t reason_size) {
    PictureDecoder decode = picture_decoder_for(path);
    if (!decode) {
        set_reason(reason, reason_size, REASON_UNREADABLE);
        return NULL;
    }
    // The lambda brings palette along, since read_and_decode hands over only the bytes, their size
    // and the place for a reason.
    return read_and_decode(path, reason, reason_size,
                           [&](const unsigned char *data, size_t size, const char **why) {
                               return decode(data, size, palette, why);
                           });
}

const char *picture_size_problem(long w, long h) {
    if (w <= 0 || h <= 0)
        return REASON_UNREADABLE;
    if (w > PICTURE_MAX_SIDE || h > PICTURE_MAX_SIDE)
        return REASON_TOO_LARGE;
    return NULL;
}

BITMAP *create_picture(int depth, int w, int h, const char **reason) {
    const char *problem = picture_size_problem(w, h);
    if (problem) {
        *reason = problem;
        return NULL;
    }
    BITMAP *b = create_bitmap_ex(depth, w, h);
    if (!b) {
        *reason = strerror(ENOMEM);
        return NULL;
    }
    // A new bitmap's memory holds arbitrary values; clearing it gives pixels that are not written
    // later the value 0.
    clear_to_color(b, 0);
    return b;
}

// Takes ownership of picture: it is destroyed on success and on failure alike, so the caller must
// not use it afterwards.
BITMAP *true_colour_to_8_bit(BITMAP *picture, RGB *palette, const char **reason) {
    BITMAP *indexed = create_bitmap_ex(8, picture->w, picture->h);
    RGB_MAP *map = (RGB_MAP *)malloc(sizeof(RGB_MAP));
    if (!indexed || !map) {
        if (indexed)
            destroy_bitmap(indexed);
        free(map);
        destroy_bitmap(picture);
        *reason = strerror(ENOMEM);
        return NULL;
    }
    // The same steps as the library's loaders: a palette made for the
    // picture (its mask colour, magenta, becoming index 0), then a blit
    // through a colour table of that palette.
    generate_optimized_palette(picture, palette, NULL);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // The table takes a tenth of a second whatever the input; fuzzing gains
    // nothing from it, so any table will do there.
    for (int i = 0; i < 32 * 32 * 32; i++)
        map->data[i >> 10][i >> 5 & 31][i & 31] = (unsigned char)(i & 255);
#else
    create_rgb_table(map, palette, NULL);
#endif
    // blit finds the colour table through the global rgb_map. Ours is in place for this one call,
    // and the previous one returns before map is freed, or the global would point at freed memory.
    RGB_MAP *previous = rgb_map;
    rgb_map = map;
    blit(picture, indexed, 0, 0, 0, 0, picture->w, picture->h);
    rgb_map = previous;
    free(map);
    destroy_bitmap(picture);
    return indexed;
}

void clear_palette(RGB *palette) {
    for (int i = 0; i < PAL_SIZE; i++) {
        palette[i].r = palette[i].g = palette[i].b = 0;
        palette[i].filler = 0;
    }
}
