// A build without a PNG library: a PNG file is known by its signature and
// header, and told as a picture this editor cannot read; Load Image does
// not offer it.
#include "document/picture_codecs/picture_formats.h"
#include "document/picture_codecs/png_read.h"

const PictureFormat PNG_FORMAT = {"PNG", "png", 0, png_has_signature, read_png_header, NULL};

const char IMAGE_FILTER_EXTENSIONS[] = "pcx;bmp;tga;lbm";
const char IMAGE_FILTER_LABEL[] = "Image Files (*.pcx;*.bmp;*.tga;*.lbm)";
