// PNG's signature and header, read by the editor itself; its pixels are
// decoded by the PNG library where the build has one (png/libspng.cpp), and
// refused where it has none (png/none.cpp).
#pragma once

#include <stddef.h>

#include "document/picture_codecs/picture_decode.h"

int png_has_signature(const unsigned char *data, size_t size);
int read_png_header(const unsigned char *data, size_t size, PictureHeader *header,
                    const char **reason);
