#include "document/picture_codecs/picture_formats.h"

#include <string.h>
#include <strings.h>

// Formats with a signature come first, in the order they are tried; TGA has
// none and is known by its extension alone.
static const PictureFormat *const formats[] = {&PNG_FORMAT, &BMP_FORMAT, &LBM_FORMAT, &PCX_FORMAT,
                                               &TGA_FORMAT};

const PictureFormat *picture_format_named(const char *path) {
    if (!path)
        return NULL;
    const char *dot = strrchr(path, '.');
    const char *slash = strrchr(path, '/');
    const char *backslash = strrchr(path, '\\');
    if (!dot || (slash && slash > dot) || (backslash && backslash > dot))
        return NULL;
    for (const PictureFormat *f : formats) {
        if (strcasecmp(dot + 1, f->extension) == 0)
            return f;
    }
    return NULL;
}

const PictureFormat *picture_format_of(const unsigned char *data, size_t size, const char *path) {
    for (const PictureFormat *f : formats) {
        if (f->has_signature && f->has_signature(data, size))
            return f;
    }
    return picture_format_named(path);
}
