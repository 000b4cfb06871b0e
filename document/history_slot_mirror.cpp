/*
 * Checks, copies and compares an avatar's pixels against one slot's copy, packed row after row and
 * frame after frame without gaps.
 */
#include "document/history_slot_mirror.h"

#include <string.h>

int frame_pixels_fit(const Avatar *a) {
    for (int i = 0; i < FRAME_COUNT; i++) {
        BITMAP *f = a->frames[i];
        if (!f || f->w != FRAME_W || f->h != FRAME_H || bitmap_color_depth(f) != 8)
            return 0;
    }
    return 1;
}

int mirror_matches(const SlotMirror *mirror, int slot, const Avatar *a) {
    // A slot of -1 is refused first, since an empty mirror also carries -1 and would otherwise
    // seem to match.
    if (slot < 0 || mirror->slot != slot || !a || !frame_pixels_fit(a))
        return 0;
    const unsigned char *m = mirror->pixels;
    for (int i = 0; i < FRAME_COUNT; i++) {
        for (int y = 0; y < FRAME_H; y++, m += FRAME_W)
            if (memcmp(a->frames[i]->line[y], m, FRAME_W) != 0)
                return 0;
    }
    return 1;
}

void set_mirror(SlotMirror *mirror, int slot, const Avatar *a) {
    // Cleared first and named again only after the last row, so an avatar that does not fit leaves
    // a mirror that matches nothing.
    mirror->slot = -1;
    if (!a || !frame_pixels_fit(a))
        return;
    unsigned char *m = mirror->pixels;
    for (int i = 0; i < FRAME_COUNT; i++) {
        for (int y = 0; y < FRAME_H; y++, m += FRAME_W)
            memcpy(m, a->frames[i]->line[y], FRAME_W);
    }
    mirror->slot = slot;
}

void forget_mirror_of(SlotMirror *mirror, int slot) {
    if (mirror->slot == slot)
        mirror->slot = -1;
}
