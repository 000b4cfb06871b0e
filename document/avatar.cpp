/*
 * Turns the avatar's four frames into the bytes of one PCX picture and back. On the way out the
 * frames are drawn side by side into a composite, the library's PCX writer fills a memory sink
 * through a packfile table, and the finished bytes replace the file in one call. On the way in a
 * picture at least four pixels wide is cut into four strips, each stretched to the frame size. An
 * avatar owns its frames, so destroying it destroys them too.
 */
#include "document/avatar.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/error_text.h"
#include "document/file_stamp.h"
#include "document/picture_codecs/picture_formats.h"
#include "document/picture_codecs/picture_read.h"
#include "document/picture_codecs/read_progress.h"
#include "platform/file_replace.h"

const char *const frame_names[FRAME_COUNT] = {"Normal", "Happy", "Pain", "Upset"};

// Ownership passes only on success: when malloc fails the frames are left untouched and the caller
// still has to destroy them, as create_blank_avatar and avatar_from_bytes do.
Avatar *create_avatar(BITMAP *frame0, BITMAP *frame1, BITMAP *frame2, BITMAP *frame3) {
    Avatar *avatar = (Avatar *)malloc(sizeof(Avatar));
    if (!avatar)
        return NULL;
    avatar->frames[0] = frame0;
    avatar->frames[1] = frame1;
    avatar->frames[2] = frame2;
    avatar->frames[3] = frame3;
    return avatar;
}

// Skips empty slots and empties each one it frees, so an array filled only in part can be passed
// and a second call finds nothing to free.
static void destroy_frames(BITMAP **frames) {
    for (int i = 0; i < FRAME_COUNT; i++) {
        if (frames[i])
            destroy_bitmap(frames[i]);
        frames[i] = NULL;
    }
}

// Four new frames cleared to index 0, or 0 with nothing left allocated.
static int create_frames(BITMAP **frames) {
    // Every slot is emptied before the first allocation, because destroy_frames looks at all four:
    // if the third allocation fails, slots 0 and 1 are freed and the rest are null.
    for (int i = 0; i < FRAME_COUNT; i++)
        frames[i] = NULL;
    for (int i = 0; i < FRAME_COUNT; i++) {
        frames[i] = create_bitmap(FRAME_W, FRAME_H);
        if (!frames[i]) {
            destroy_frames(frames);
            return 0;
        }
        clear_bitmap(frames[i]);
    }
    return 1;
}

Avatar *create_blank_avatar(void) {
    BITMAP *frames[FRAME_COUNT];
    if (!create_frames(frames))
        return NULL;
    Avatar *avatar = create_avatar(frames[0], frames[1], frames[2], frames[3]);
    if (!avatar)
        destroy_frames(frames);
    return avatar;
}

void destroy_avatar(Avatar *avatar) {
    if (!avatar)
        return;
    destroy_frames(avatar->frames);
    free(avatar);
}

// The PCX writer's output collected in memory. The library's file writer does
// not report a failure of its last flush, so the bytes are written here instead,
// where every write is checked.
struct ByteSink {
    unsigned char *data;
    long size;
    long capacity;
    int failed;
};

// Appends n bytes and returns n, or 0 once the sink has failed. The failure sticks, so a later,
// smaller write cannot succeed and leave a gap.
static long sink_write(const void *p, long n, void *userdata) {
    ByteSink *sink = (ByteSink *)userdata;
    if (sink->failed || n <= 0)
        return 0;
    if (sink->size + n > sink->capacity) {
        // Capacity starts at 4096 and doubles until the write fits: 5000 bytes into an empty sink
        // take it from 4096 to 8192.
        long capacity = sink->capacity ? sink->capacity : 4096;
        while (capacity < sink->size + n)
            capacity *= 2;
        // The result goes to a separate pointer because a failed realloc leaves the old block
        // allocated; sink->data still holds it and encode_avatar_file frees it.
        unsigned char *grown = (unsigned char *)realloc(sink->data, capacity);
        if (!grown) {
            sink->failed = 1;
            return 0;
        }
        sink->data = grown;
        sink->capacity = capacity;
    }
    memcpy(sink->data + sink->size, p, n);
    sink->size += n;
    return n;
}

// Returns the byte as unsigned, so that 0xFF comes back as 255 and is not mistaken for EOF.
static int sink_putc(int c, void *userdata) {
    unsigned char byte = (unsigned char)c;
    return sink_write(&byte, 1, userdata) == 1 ? byte : EOF;
}

static int sink_fclose(void *) {
    return 0;
}

static int sink_getc(void *) {
    return EOF;
}

static int sink_ungetc(int, void *) {
    return EOF;
}

static long sink_read(void *, long, void *) {
    return 0;
}

static int sink_fseek(void *, int) {
    return -1;
}

static int sink_feof(void *) {
    return 0;
}

static int sink_ferror(void *userdata) {
    return ((ByteSink *)userdata)->failed;
}

static const PACKFILE_VTABLE sink_vtable = {sink_fclose, sink_getc, sink_ungetc,
                                            sink_read,   sink_putc, sink_write,
                                            sink_fseek,  sink_feof, sink_ferror};

// The bytes save_pcx would write for picture. 1 on success.
static int encode_pcx(BITMAP *picture, const RGB *palette, ByteSink *sink) {
    PACKFILE *f = pack_fopen_vtable(&sink_vtable, sink);
    if (!f)
        return 0;
    // The sink's own flag is read as well as the writer's result, so a failed write counts even if
    // the writer did not return it.
    int ok = save_pcx_pf(f, picture, palette) == 0;
    pack_fclose(f);
    return ok && !sink->failed;
}

int encode_avatar_file(const Avatar *avatar, const RGB *palette, unsigned char **data,
                       size_t *size) {
    *data = NULL;
    *size = 0;
    BITMAP *first = avatar->frames[0];
    int w = first ? first->w : FRAME_W;
    int h = first ? first->h : FRAME_H;
    BITMAP *composite = create_bitmap(FRAME_COUNT * w, h);
    if (!composite)
        return 0;
    // draw_sprite skips pixels of index 0 and a missing frame draws nothing, so the background
    // must already be 0 in both cases.
    clear_to_color(composite, 0);
    for (int i = 0; i < FRAME_COUNT; i++) {
        if (avatar->frames[i])
            draw_sprite(composite, avatar->frames[i], i * w, 0);
    }
    ByteSink pcx = {NULL, 0, 0, 0};
    int ok = encode_pcx(composite, palette, &pcx);
    destroy_bitmap(composite);
    if (!ok) {
        free(pcx.data);
        return 0;
    }
    *data = pcx.data;
    *size = (size_t)pcx.size;
    return 1;
}

int write_avatar_file_stamped(const Avatar *avatar, const RGB *palette, const char *path,
                              char *reason, size_t reason_size, FileStamp *stamp) {
    unsigned char *data;
    size_t size;
    if (!encode_avatar_file(avatar, palette, &data, &size)) {
        if (reason && reason_size)
            snprintf(reason, reason_size, "%s", error_text(ENOMEM));
        return 0;
    }
    // The stamp is made while the bytes are still held, and only for a file that was replaced; on
    // failure *stamp keeps its old value.
    int ok = replace_file_contents(path, data, size, reason, reason_size);
    if (ok && stamp)
        *stamp = stamp_for_bytes(path, data, size);
    free(data);
    return ok;
}

int write_avatar_file(const Avatar *avatar, const RGB *palette, const char *path, char *reason,
                      size_t reason_size) {
    return write_avatar_file_stamped(avatar, palette, path, reason, reason_size, NULL);
}

int save_avatar(const Avatar *avatar, const RGB *palette, const char *path) {
    return write_avatar_file(avatar, palette, path, NULL, 0);
}

Avatar *avatar_from_bytes(const unsigned char *data, size_t size, const RGB *target_palette,
                          char *reason, size_t reason_size) {
    BITMAP *picture =
        picture_from_bytes_as(&PCX_FORMAT, data, size, target_palette, reason, reason_size);
    if (!picture)
        return NULL;
    // Strips narrower than one pixel cannot be scaled.
    if (picture->w < FRAME_COUNT) {
        destroy_bitmap(picture);
        set_reason(reason, reason_size, REASON_TOO_NARROW);
        return NULL;
    }
    BITMAP *frames[FRAME_COUNT];
    if (!create_frames(frames)) {
        destroy_bitmap(picture);
        set_reason(reason, reason_size, error_text(ENOMEM));
        return NULL;
    }
    // Integer division drops up to three columns at the right: 258 pixels give strips of 64, and
    // columns 256 and 257 are unused. At 256 x 58 the copy is one to one.
    int q = picture->w / FRAME_COUNT;
    for (int i = 0; i < FRAME_COUNT; i++)
        stretch_blit(picture, frames[i], i * q, 0, q, picture->h, 0, 0, FRAME_W, FRAME_H);
    destroy_bitmap(picture);
    Avatar *avatar = create_avatar(frames[0], frames[1], frames[2], frames[3]);
    if (!avatar) {
        destroy_frames(frames);
        set_reason(reason, reason_size, error_text(ENOMEM));
    }
    return avatar;
}

// The picture format other than the avatar file's that the bytes are in,
// when they are a picture of it that Load Image reads, or one this editor
// knows but cannot read (then reason says so); none otherwise.
static const PictureFormat *other_picture_format(const unsigned char *data, size_t size,
                                                 const char *path, const RGB *target_palette,
                                                 char *reason, size_t reason_size) {
    const PictureFormat *format = picture_format_of(data, size, path);
    if (!format || format == &PCX_FORMAT || !target_palette)
        return NULL;
    // Kept apart from reason, so that the message about the PCX refusal stands unless this
    // function has a better one.
    char why[128];
    BITMAP *picture = picture_from_bytes_as(format, data, size, target_palette, why, sizeof(why));
    if (picture) {
        destroy_bitmap(picture);
        return format;
    }
    PictureHeader header;
    const char *header_problem;
    // The failure is passed on just when the format does not have decoded set and its header can
    // be read; otherwise the caller keeps the PCX refusal.
    if (format->decoded || !format->read_header(data, size, &header, &header_problem))
        return NULL;
    set_reason(reason, reason_size, why);
    return format;
}

Avatar *read_avatar_file(const char *path, const RGB *target_palette, char *reason,
                         size_t reason_size, AvatarFileFacts *facts) {
    ReadProgressScope progress;
    // Set before the read, so that a file which cannot be read still leaves defined facts.
    if (facts)
        *facts = AvatarFileFacts{0, NULL, FileStamp{0, 0, 0, 0}};
    return read_and_decode(path, reason, reason_size, [&](const unsigned char *data, size_t size) {
        if (facts)
            facts->stamp = stamp_for_bytes(path, data, size);
        Avatar *avatar = avatar_from_bytes(data, size, target_palette, reason, reason_size);
        if (facts && avatar) {
            // The size is taken from the header again, since the avatar's frames are already
            // scaled to 64 x 58 and no longer show it.
            PictureHeader header;
            const char *why;
            facts->avatar_sized = PCX_FORMAT.read_header(data, size, &header, &why) &&
                                  header.w == FRAME_COUNT * FRAME_W && header.h == FRAME_H;
        }
        if (facts && !avatar)
            facts->other_picture =
                other_picture_format(data, size, path, target_palette, reason, reason_size);
        return avatar;
    });
}

Avatar *load_avatar(const char *path, const RGB *target_palette) {
    return read_avatar_file(path, target_palette, NULL, 0);
}
