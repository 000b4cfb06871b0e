/*
 * Enlarges one face, or all four side by side, into an 8-bit picture of palette indices and has it
 * encoded as PNG. The encoding finishes in memory before the target file is touched, so a bad
 * argument or a failed encoding leaves that file alone. The reason is written without a null test,
 * so callers supply a buffer.
 */
#include "document/avatar_export.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "document/picture_codecs/png_write.h"
#include "platform/error_text.h"
#include "platform/file_replace.h"

int encode_avatar_png(const Avatar *avatar, const RGB *palette, int face, int scale,
                      std::vector<unsigned char> *out, char *reason, size_t reason_size) {
    if (face < EXPORT_WHOLE_AVATAR || face >= FRAME_COUNT) {
        snprintf(reason, reason_size, "There is no face %d: the faces are %s, %s, %s and %s.", face,
                 frame_names[0], frame_names[1], frame_names[2], frame_names[3]);
        return 0;
    }
    if (scale < EXPORT_SCALE_MIN || scale > EXPORT_SCALE_MAX) {
        snprintf(reason, reason_size, "The enlargement must be %d to %d.", EXPORT_SCALE_MIN,
                 EXPORT_SCALE_MAX);
        return 0;
    }
    int first = face == EXPORT_WHOLE_AVATAR ? 0 : face;
    int faces = face == EXPORT_WHOLE_AVATAR ? FRAME_COUNT : 1;
    // The depth is given because the rows are written below as bytes, one index a pixel. The whole
    // avatar at scale 3 is 768 x 174.
    BITMAP *picture = create_bitmap_ex(8, faces * FRAME_W * scale, FRAME_H * scale);
    if (!picture) {
        snprintf(reason, reason_size, "%s", error_text(ENOMEM));
        return 0;
    }
    // A missing frame is skipped, so its place keeps this index 0.
    clear_to_color(picture, 0);
    // Each pixel becomes a block of scale x scale: no smoothing.
    for (int i = 0; i < faces; i++) {
        BITMAP *frame = avatar->frames[first + i];
        if (!frame)
            continue;
        for (int y = 0; y < picture->h; y++) {
            unsigned char *row = picture->line[y] + i * FRAME_W * scale;
            // At scale 3, rows 0 to 2 come from frame row 0, and row 173 from row 57, the last.
            const unsigned char *from = frame->line[y / scale];
            for (int x = 0; x < FRAME_W * scale; x++)
                row[x] = from[x / scale];
        }
    }
    int ok = encode_png_indexed(picture, picture->w, picture->h, palette, out, reason, reason_size);
    destroy_bitmap(picture);
    return ok;
}

int write_avatar_png(const Avatar *avatar, const RGB *palette, int face, int scale,
                     const char *path, char *reason, size_t reason_size) {
    std::vector<unsigned char> png;
    if (!encode_avatar_png(avatar, palette, face, scale, &png, reason, reason_size))
        return 0;
    return replace_file_contents(path, png.data(), png.size(), reason, reason_size);
}
