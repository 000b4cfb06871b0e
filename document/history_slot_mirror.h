// The pixels last written to or read from one slot of the history: when the
// document still holds them, that slot already keeps it and need not be
// written again.
#pragma once

#include "document/avatar.h"

struct SlotMirror {
    unsigned char pixels[FRAME_COUNT * FRAME_H * FRAME_W];
    int slot; // -1: no slot is known to hold anything
};

// 1 when the avatar's four frames are 64 x 58 and 8-bit, as the history
// keeps them.
int frame_pixels_fit(const Avatar *a);
// 1 when slot is the one mirrored and the avatar holds its pixels.
int mirror_matches(const SlotMirror *mirror, int slot, const Avatar *a);
// The avatar's pixels are now what slot holds.
void set_mirror(SlotMirror *mirror, int slot, const Avatar *a);
// Slot is not known to hold anything.
void forget_mirror_of(SlotMirror *mirror, int slot);
