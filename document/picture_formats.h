// The picture formats Load Image reads beyond Allegro's own (PCX, BMP, TGA,
// LBM), chosen by the build: PNG through Allegro's PNG add-on where the
// build has it, else none.
#pragma once

#include <allegro.h>

// 1 when this build decodes PNG pictures.
extern const int PNG_PICTURES_READ;

// Load Image's file filter: the extensions of the pictures this build reads,
// and its label.
extern const char IMAGE_FILTER_EXTENSIONS[];
extern const char IMAGE_FILTER_LABEL[];

// The pixels of the PNG held in bytes, in the file's own depth (own gets the
// palette of an 8-bit one) and alpha, with no gamma applied. None when it
// cannot be decoded or this build reads no PNG.
BITMAP *decode_png_pixels(const unsigned char *bytes, int size, RGB *own);
