// A build without Allegro's PNG add-on: PNG files are told as pictures the
// editor cannot read, and Load Image does not offer them.
#include "document/picture_formats.h"

const int PNG_PICTURES_READ = 0;
const char IMAGE_FILTER_EXTENSIONS[] = "pcx;bmp;tga;lbm";
const char IMAGE_FILTER_LABEL[] = "Image Files (*.pcx;*.bmp;*.tga;*.lbm)";

BITMAP *decode_png_pixels(const unsigned char *, int, RGB *) {
    return NULL;
}
