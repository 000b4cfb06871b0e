/*
 * Keeps one packed copy of an avatar's frame pixels with the number of the slot they belong to, so
 * that a comparison in memory shows whether that slot needs writing; mirror_slot alone says
 * whether the copy counts.
 */
#include "document/history_mirror.h"

#include <string.h>

#include "document/avatar.h"

static unsigned char mirror[FRAME_COUNT * FRAME_H * FRAME_W];
static int mirror_slot = -1;

int frame_pixels_fit(const Avatar *a) {
    for (int i = 0; i < FRAME_COUNT; i++) {
        BITMAP *f = a->frames[i];
        if (!f || f->w != FRAME_W || f->h != FRAME_H || bitmap_color_depth(f) != 8)
            return 0;
    }
    return 1;
}

int mirror_matches(int slot, const Avatar *a) {
    if (slot < 0 || mirror_slot != slot || !a || !frame_pixels_fit(a))
        return 0;
    // Walks the copy in the order set_mirror filled it: row 2 of frame 1 starts at (58 + 2) * 64 =
    // 3840.
    const unsigned char *m = mirror;
    for (int i = 0; i < FRAME_COUNT; i++) {
        for (int y = 0; y < FRAME_H; y++, m += FRAME_W)
            if (memcmp(a->frames[i]->line[y], m, FRAME_W) != 0)
                return 0;
    }
    return 1;
}

void set_mirror(int slot, const Avatar *a) {
    // Cleared first, so that a refused avatar does not leave the old pixels standing for a slot.
    mirror_slot = -1;
    if (!a || !frame_pixels_fit(a))
        return;
    unsigned char *m = mirror;
    for (int i = 0; i < FRAME_COUNT; i++) {
        for (int y = 0; y < FRAME_H; y++, m += FRAME_W)
            memcpy(m, a->frames[i]->line[y], FRAME_W);
    }
    mirror_slot = slot;
}

void forget_mirror(void) {
    mirror_slot = -1;
}

void forget_mirror_of(int slot) {
    if (mirror_slot == slot)
        mirror_slot = -1;
}
