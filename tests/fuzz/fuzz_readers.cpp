// One fuzz target per reading path: Open's avatar read, and Load Image's
// reader of each format. Which one is chosen when building.
#include <allegro.h>
#include <stddef.h>
#include <stdint.h>

#include "document/avatar.h"
#include "document/picture_read.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    set_color_conversion(COLORCONV_TOTAL);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const char *reason = NULL;
#ifdef FUZZ_OPEN_AVATAR
    PALETTE target;
    for (int i = 0; i < PAL_SIZE; i++) {
        target[i].r = i / 4;
        target[i].g = 63 - i / 4;
        target[i].b = (i * 7) & 63;
    }
    Avatar *avatar = avatar_from_bytes(data, size, target, &reason);
    if (avatar)
        destroy_avatar(avatar);
#else
#if defined(FUZZ_LOAD_IMAGE_PCX)
    PictureDecoder decode = decode_pcx;
#elif defined(FUZZ_LOAD_IMAGE_BMP)
    PictureDecoder decode = decode_bmp;
#elif defined(FUZZ_LOAD_IMAGE_TGA)
    PictureDecoder decode = decode_tga;
#else
    PictureDecoder decode = decode_lbm;
#endif
    PALETTE palette;
    BITMAP *picture = decode(data, size, palette, &reason);
    if (picture) {
        // Every pixel of a picture that was read is in it.
        if (bitmap_color_depth(picture) != 8)
            __builtin_trap();
        destroy_bitmap(picture);
    } else if (!reason) {
        __builtin_trap();
    }
#endif
    return 0;
}
