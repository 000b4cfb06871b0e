// A build without the PNG library writes no PNG.
#include "document/picture_codecs/png_write.h"

#include <stdio.h>

const int PNG_PICTURES_WRITTEN = 0;

int encode_png_indexed(BITMAP *, int, int, const RGB *, std::vector<unsigned char> *out,
                       char *reason, size_t reason_size) {
    out->clear();
    snprintf(reason, reason_size, "This build of the editor writes no PNG.");
    return 0;
}
