// An avatar as a PNG picture for other programs: the whole avatar or one
// face, enlarged by a whole number without smoothing, index 0 fully
// transparent.
#pragma once

#include <allegro.h>
#include <stddef.h>

#include <vector>

#include "document/avatar.h"

enum {
    EXPORT_WHOLE_AVATAR = -1, // the face argument for all four side by side
    EXPORT_SCALE_MIN = 1,
    EXPORT_SCALE_MAX = 8
};

// The PNG file's bytes. 1, or 0 with the reason.
int encode_avatar_png(const Avatar *avatar, const RGB *palette, int face, int scale,
                      std::vector<unsigned char> *out, char *reason, size_t reason_size);

// Writes it to path all at once, as Save writes (see platform/file_replace.h).
// 1, or 0 with the reason; a failed write leaves the file as it was.
int write_avatar_png(const Avatar *avatar, const RGB *palette, int face, int scale,
                     const char *path, char *reason, size_t reason_size);
