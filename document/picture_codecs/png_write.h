// Writing PNG: an 8-bit picture as a palette PNG, where the build has the
// PNG library (png/libspng_write.cpp); a build without one writes none
// (png/none_write.cpp).
#pragma once

#include <allegro.h>
#include <stddef.h>

#include <vector>

// 1 when this build writes PNG.
extern const int PNG_PICTURES_WRITTEN;

// The top-left w x h pixels of an 8-bit picture as the bytes of a PNG file
// with the picture's own 256-entry palette (components 0..63), index 0 fully
// transparent. 1 with the bytes in out; 0 with the reason.
int encode_png_indexed(BITMAP *picture, int w, int h, const RGB *palette,
                       std::vector<unsigned char> *out, char *reason, size_t reason_size);
