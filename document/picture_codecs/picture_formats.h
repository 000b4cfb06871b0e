// The picture formats the editor knows, one row each, and how a file's
// format is picked: by the signature its bytes begin with, else by the
// extension of its name.
#pragma once

#include <stddef.h>

#include "document/picture_codecs/picture_decode.h"

struct PictureFormat {
    const char *name;      // as the user knows it: "PNG"
    const char *extension; // without the dot, lower case
    // 1 when this build decodes the format (PNG needs its library).
    int decoded;
    // 1 when the bytes begin as this format's files do; none for a format
    // that has no signature.
    int (*has_signature)(const unsigned char *data, size_t size);
    // The size and kind the header gives; 0 with *reason set when the
    // header is not one this codec reads.
    int (*read_header)(const unsigned char *data, size_t size, PictureHeader *header,
                       const char **reason);
    // Fills a picture made to the size and kind read_header gave. None, or
    // why the pixels cannot be read.
    const char *(*decode)(const unsigned char *data, size_t size, DecodedPicture *picture);
};

// One row per codec, each in its own file.
extern const PictureFormat PCX_FORMAT;
extern const PictureFormat BMP_FORMAT;
extern const PictureFormat TGA_FORMAT;
extern const PictureFormat LBM_FORMAT;
extern const PictureFormat PNG_FORMAT;

// The format of the bytes: the first whose signature they carry, else the
// one the extension of path names (case ignored; path may be none). None
// when neither tells.
const PictureFormat *picture_format_of(const unsigned char *data, size_t size, const char *path);

// The format the extension of path names, or none.
const PictureFormat *picture_format_named(const char *path);

// Load Image's file filter: the extensions of the formats this build
// decodes, and its label.
extern const char IMAGE_FILTER_EXTENSIONS[];
extern const char IMAGE_FILTER_LABEL[];
