// The pixels last written to or read from one slot of the history: when the
// document still holds them, that slot already keeps it and need not be
// written again.
#pragma once

struct Avatar;

// 1 when the avatar's four frames are 64 x 58 and 8-bit, as the history
// keeps them.
int frame_pixels_fit(const Avatar *a);
// 1 when slot is the one mirrored and the avatar holds its pixels.
int mirror_matches(int slot, const Avatar *a);
// The avatar's pixels are now what slot holds.
void set_mirror(int slot, const Avatar *a);
// No slot is known to hold anything.
void forget_mirror(void);
// Slot is not known to hold anything.
void forget_mirror_of(int slot);
