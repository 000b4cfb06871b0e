#include "document/avatar.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/session.h"
#include "document/palette_match.h"

const char *const frame_names[FRAME_COUNT] = {"Normal", "Happy", "Pain", "Upset"};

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

static void destroy_frames(BITMAP **frames) {
    for (int i = 0; i < FRAME_COUNT; i++) {
        if (frames[i])
            destroy_bitmap(frames[i]);
        frames[i] = NULL;
    }
}

// Four new frames cleared to index 0, or 0 with nothing left allocated.
static int create_frames(BITMAP **frames) {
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

// Permission bits for the file that replaces path: those of the old file, or
// what a newly created file would get.
static mode_t replacement_mode(const char *path) {
    struct stat st;
    if (stat(path, &st) == 0)
        return st.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

static int flush_to_disk(const char *path) {
    int fd = open(path, O_RDONLY);
    if (fd < 0)
        return 0;
    int ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

// The picture goes to a temporary file beside path and is renamed over it
// only when whole, so a failed write never leaves a truncated file.
static int save_pcx_replacing(const char *path, BITMAP *picture, const RGB *palette) {
    size_t len = strlen(path);
    char *temp = (char *)malloc(len + 16);
    if (!temp)
        return 0;
    snprintf(temp, len + 16, "%s.tmpXXXXXX", path);
    int fd = mkstemp(temp);
    if (fd < 0) {
        free(temp);
        return 0;
    }
    close(fd);
    int ok = save_pcx(temp, picture, (RGB *)palette) == 0;
    ok = ok && flush_to_disk(temp);
    ok = ok && chmod(temp, replacement_mode(path)) == 0;
    ok = ok && rename(temp, path) == 0;
    if (!ok)
        unlink(temp);
    free(temp);
    return ok;
}

int save_avatar(const Avatar *avatar, const RGB *palette, const char *path) {
    BITMAP *first = avatar->frames[0];
    int w = first ? first->w : FRAME_W;
    int h = first ? first->h : FRAME_H;
    BITMAP *composite = create_bitmap(FRAME_COUNT * w, h);
    if (!composite)
        return 0;
    clear_to_color(composite, 0);
    for (int i = 0; i < FRAME_COUNT; i++) {
        if (avatar->frames[i])
            draw_sprite(composite, avatar->frames[i], i * w, 0);
    }
    int ok = save_pcx_replacing(path, composite, palette);
    destroy_bitmap(composite);
    return ok;
}

Avatar *load_avatar(const char *path, const RGB *target_palette) {
    PALETTE file_palette;
    BITMAP *picture = load_pcx(path, file_palette);
    if (!picture)
        return NULL;
    // Strips narrower than one pixel cannot be scaled.
    if (picture->w < FRAME_COUNT) {
        destroy_bitmap(picture);
        return NULL;
    }
    if (target_palette)
        remap_to_palette(picture, file_palette, target_palette);
    BITMAP *frames[FRAME_COUNT];
    if (!create_frames(frames)) {
        destroy_bitmap(picture);
        return NULL;
    }
    int q = picture->w / FRAME_COUNT;
    for (int i = 0; i < FRAME_COUNT; i++)
        stretch_blit(picture, frames[i], i * q, 0, q, picture->h, 0, 0, FRAME_W, FRAME_H);
    destroy_bitmap(picture);
    Avatar *avatar = create_avatar(frames[0], frames[1], frames[2], frames[3]);
    if (!avatar)
        destroy_frames(frames);
    return avatar;
}

int replace_avatar_from_file(const char *path) {
    Avatar *restored = load_avatar(path, NULL);
    if (!restored)
        return 0;
    destroy_avatar(session.avatar);
    session.avatar = restored;
    return 1;
}
