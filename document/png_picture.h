// PNG pictures for Load Image, read through Allegro's PNG add-on after the
// file's header has been checked.
#pragma once

#include <allegro.h>
#include <stddef.h>

// The largest picture read, on either side.
enum { PNG_MAX_SIDE = 4096 };

// 1 when the file at path is to be read as PNG: its name ends in ".png" (in
// any case) or its first bytes are the PNG signature.
int is_png_path(const char *path);

// 1 when the bytes start with the PNG signature.
int looks_like_png(const unsigned char *bytes, size_t size);

// Decodes the PNG held in bytes into an 8-bit picture whose indices are those
// of target: each opaque pixel the nearest entry 1..255, each pixel whose
// alpha is below 128 (fully or mostly transparent) index 0, see-through.
// Palette and true-colour pictures, grey, 16-bit and interlaced ones alike.
// None on failure, with reason saying why.
BITMAP *decode_png_picture(const unsigned char *bytes, size_t size, const RGB *target, char *reason,
                           size_t reason_size);

// The same for the file at path.
BITMAP *read_png_picture(const char *path, const RGB *target, char *reason, size_t reason_size);
