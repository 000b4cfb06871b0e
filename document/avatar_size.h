// Whether a file holds a picture of the avatar's own size.
#pragma once

// 1 when path is a PCX file whose picture is four frames side by side
// (256 x 58); 0 for any other size, any other file, or one not readable.
int is_avatar_sized_file(const char *path);
