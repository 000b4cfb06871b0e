/*
 * Judges a file's bytes against what the game takes as an avatar and gathers the findings in one
 * text. Bytes that do not start with a usable PCX header only get an explanation of what they are;
 * the others have size, depth, palette and pixels examined in turn, and a wrong size does not stop
 * the later checks. The helpers share a Problems record whose count, not its text, decides the
 * verdict.
 */
#include "document/avatar_check.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <memory>

#include "document/avatar.h"
#include "document/picture_codecs/picture_formats.h"
#include "document/picture_codecs/picture_read.h"

namespace {

// The palette block is one marker byte and 256 colours of three bytes: 1 + 768 = 769.
enum { PCX_HEADER_SIZE = 128, PCX_PALETTE_SIZE = 769, PALETTE_MARKER = 12 };

struct Problems {
    char *text;
    size_t size;
    int count;
};

void add_problem(Problems *p, const char *format, ...) {
    size_t used = strlen(p->text);
    // snprintf returns the length it wanted, so used can pass size when the separator is cut; the
    // next test then skips the message. The count still rises, so a full buffer does not turn a
    // bad file into a valid one.
    if (p->count && used < p->size)
        used += (size_t)snprintf(p->text + used, p->size - used, "; ");
    if (used < p->size) {
        va_list args;
        va_start(args, format);
        vsnprintf(p->text + used, p->size - used, format, args);
        va_end(args);
    }
    p->count++;
}

unsigned le16(const unsigned char *p) {
    return p[0] | p[1] << 8;
}

// How many of the 256 colours at the end differ from the palette's at its
// six bits a component; the first such entry in *first.
int palette_differences(const unsigned char *colours, const RGB *palette, int *first) {
    int count = 0;
    for (int i = 0; i < 256; i++) {
        const unsigned char *c = colours + 3 * i;
        // The shift drops the low two bits: 252 to 255 all match a component of 63.
        if (c[0] >> 2 != palette[i].r || c[1] >> 2 != palette[i].g || c[2] >> 2 != palette[i].b) {
            if (!count)
                *first = i;
            count++;
        }
    }
    return count;
}

// Why bytes that are no PCX file of this editor's kind are not an avatar
// file: another picture, a cut header, or nothing known.
void tell_not_pcx(const unsigned char *data, size_t size, Problems *p) {
    const PictureFormat *other = picture_format_of(data, size, NULL);
    if (size >= 1 && data[0] == 10 && size < PCX_HEADER_SIZE)
        add_problem(p, "damaged data: %s", REASON_TRUNCATED);
    else if (other)
        add_problem(p, "a %s picture, not a PCX file", other->name);
    else
        add_problem(p, "not a PCX file");
}

// The palette at the end of a file of 8 bits in one plane, against the game's.
void check_palette(const unsigned char *data, size_t size, const RGB *game_palette, Problems *p) {
    // At least 128 + 769 = 897 bytes are needed before the marker's place is looked at.
    if (size < PCX_HEADER_SIZE + PCX_PALETTE_SIZE ||
        data[size - PCX_PALETTE_SIZE] != PALETTE_MARKER) {
        add_problem(p, "palette missing: no 256 colours at the end of the file");
        return;
    }
    int first = 0;
    int differ = palette_differences(data + size - PCX_PALETTE_SIZE + 1, game_palette, &first);
    if (differ)
        add_problem(p, "palette not the game's: %d of 256 colours differ, the first at entry %d",
                    differ, first);
}

// Whether the pixels decode.
void check_pixels(const unsigned char *data, size_t size, Problems *p) {
    char why[160] = "";
    std::unique_ptr<BITMAP, void (*)(BITMAP *)> picture(
        picture_from_bytes_as(&PCX_FORMAT, data, size, NULL, why, sizeof(why)), destroy_bitmap);
    if (!picture)
        add_problem(p, "damaged data: %s", why);
}

} // namespace

AvatarCheck check_avatar_bytes(const unsigned char *data, size_t size, const RGB *game_palette,
                               char *problems, size_t problems_size) {
    Problems p = {problems, problems_size, 0};
    if (problems_size)
        problems[0] = 0;
    // The length is tested first, so that bytes a short file does not have are not indexed.
    if (size < PCX_HEADER_SIZE || data[0] != 10 || data[2] > 1) {
        tell_not_pcx(data, size, &p);
        return AVATAR_INVALID;
    }
    unsigned bits = data[3], planes = data[65];
    // The corners are inclusive, so 0 to 255 gives 256. They are subtracted as signed values: a
    // right edge before the left one yields zero or less and is reported as such.
    long w = (long)le16(data + 8) - (long)le16(data + 4) + 1;
    long h = (long)le16(data + 10) - (long)le16(data + 6) + 1;
    if (w != FRAME_COUNT * FRAME_W || h != FRAME_H)
        add_problem(&p, "size %ld x %ld, not %d x %d", w, h, FRAME_COUNT * FRAME_W, FRAME_H);
    if (bits == 8 && planes == 1) {
        check_palette(data, size, game_palette, &p);
        check_pixels(data, size, &p);
    } else {
        add_problem(&p, "depth %u bits in %u plane%s, not 8 bits in one plane", bits, planes,
                    planes == 1 ? "" : "s");
    }
    if (!p.count && problems_size)
        snprintf(problems, problems_size, "ok");
    return p.count ? AVATAR_INVALID : AVATAR_VALID;
}

AvatarCheck check_avatar_file(const char *path, const RGB *game_palette, char *problems,
                              size_t problems_size) {
    FileBytes bytes;
    if (!read_picture_bytes(path, &bytes, problems, problems_size))
        return AVATAR_UNREADABLE;
    return check_avatar_bytes(bytes.data.get(), bytes.size, game_palette, problems, problems_size);
}
