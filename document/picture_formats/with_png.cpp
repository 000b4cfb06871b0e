/*
 * Decodes PNG bytes held in memory through the add-on, with its file's stored pixels left
 * unconverted.
 */
#include "document/picture_formats.h"

#include <loadpng.h>

const int PNG_PICTURES_READ = 1;
const char IMAGE_FILTER_EXTENSIONS[] = "pcx;bmp;tga;lbm;png";
const char IMAGE_FILTER_LABEL[] = "Image Files (*.pcx;*.bmp;*.tga;*.lbm;*.png)";

BITMAP *decode_png_pixels(const unsigned char *bytes, int size, RGB *own) {
    // Both settings are global to the library, so they are put back even when decoding fails.
    int conversion = get_color_conversion();
    double gamma = _png_screen_gamma;
    set_color_conversion(COLORCONV_NONE);
    _png_screen_gamma = 0.0;
    BITMAP *decoded = load_memory_png(bytes, size, own);
    _png_screen_gamma = gamma;
    set_color_conversion(conversion);
    return decoded;
}
