#include "document/picture_codecs/picture_formats.h"

#include <strings.h>

#include "platform/path_names.h"

// Formats with a signature come first, in the order they are tried; TGA has
// none and is known by its extension alone.
static const PictureFormat *const formats[] = {&PNG_FORMAT, &BMP_FORMAT, &LBM_FORMAT, &PCX_FORMAT,
                                               &TGA_FORMAT};

const PictureFormat *picture_format_named(const char *path) {
    const char *extension = path ? extension_of(path) : NULL;
    if (!extension)
        return NULL;
    for (const PictureFormat *f : formats) {
        if (strcasecmp(extension, f->extension) == 0)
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
