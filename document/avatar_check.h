// Whether a file is an avatar as the game reads it: a 256 x 58 PCX of 8 bits
// in one plane, carrying the game palette, whose pixel data read whole.
#pragma once

#include <allegro.h>
#include <stddef.h>

enum AvatarCheck {
    AVATAR_VALID,
    AVATAR_INVALID,   // read, but not a valid avatar: problems say why
    AVATAR_UNREADABLE // the file itself could not be read: problems say why
};

// Checks the bytes of an avatar file against game_palette and writes every
// problem found into problems, separated by "; " ("ok" when there is none).
AvatarCheck check_avatar_bytes(const unsigned char *data, size_t size, const RGB *game_palette,
                               char *problems, size_t problems_size);

// The same for the file at path, read once with the care of every read.
AvatarCheck check_avatar_file(const char *path, const RGB *game_palette, char *problems,
                              size_t problems_size);
