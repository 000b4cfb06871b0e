// One fuzz target per reading path: Open's avatar read, Load Image's
// reader of each format, a picture brought into a face in colour (fitted and
// dithered, as Load Image and the batch import do), the avatar check and
// Paste's reading of another program's picture (the first byte says in
// which of the clipboard's encodings the rest comes), each the code the
// editor ships. Which one is chosen when building.
#include <allegro.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "document/avatar.h"
#include "document/avatar_check.h"
#include "document/clipboard_picture.h"
#include "document/picture_import.h"
#include "document/picture_codecs/picture_formats.h"
#include "document/picture_codecs/picture_read.h"

namespace {

PALETTE target;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    for (int i = 0; i < PAL_SIZE; i++) {
        target[i].r = i / 4;
        target[i].g = 63 - i / 4;
        target[i].b = (i * 7) & 63;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    [[maybe_unused]] char reason[160] = "";
#if defined(FUZZ_IMPORT_FACE)
    static std::unique_ptr<FaceSamples> samples(new FaceSamples);
    ColourRows rows = face_sample_rows(samples.get());
    if (picture_colours_from_bytes(data, size, NULL, &rows, reason, sizeof(reason))) {
        BITMAP *face = create_bitmap_ex(8, FRAME_W, FRAME_H);
        for (int fit = 0; fit < FIT_COUNT; fit++)
            match_face(samples->face[fit],
                       ImportChoice{fit, (int)(size % DITHER_COUNT), (int)(size / 3 % MATCH_COUNT)},
                       target, face);
        destroy_bitmap(face);
    } else if (!reason[0]) {
        __builtin_trap();
    }
#elif defined(FUZZ_CHECK_AVATAR)
    char problems[1024];
    AvatarCheck result = check_avatar_bytes(data, size, target, problems, sizeof(problems));
    // Every file gets "ok" or at least one reason.
    if (!problems[0] || (result == AVATAR_VALID) != (strcmp(problems, "ok") == 0))
        __builtin_trap();
#elif defined(FUZZ_PASTE_PICTURE)
    if (size < 1)
        return 0;
    const ClipboardFormat formats[] = {CLIPBOARD_PNG, CLIPBOARD_BMP, CLIPBOARD_DIB,
                                       CLIPBOARD_DIBV5};
    ClipboardPicture picture{formats[data[0] % 4],
                             std::vector<unsigned char>(data + 1, data + size)};
    // Paste fits what it takes within one face.
    const int max_w = FRAME_W, max_h = FRAME_H;
    BITMAP *pasted =
        clipboard_picture_to_indices(picture, target, max_w, max_h, reason, sizeof(reason));
    if (pasted) {
        if (bitmap_color_depth(pasted) != 8 || pasted->w < 1 || pasted->h < 1 ||
            pasted->w > max_w || pasted->h > max_h)
            __builtin_trap();
        destroy_bitmap(pasted);
    } else if (!reason[0]) {
        __builtin_trap();
    }
#elif defined(FUZZ_OPEN_AVATAR)
    Avatar *avatar = avatar_from_bytes(data, size, target, reason, sizeof(reason));
    if (avatar)
        destroy_avatar(avatar);
#else
#if defined(FUZZ_LOAD_IMAGE_PCX)
    const PictureFormat *format = &PCX_FORMAT;
#elif defined(FUZZ_LOAD_IMAGE_BMP)
    const PictureFormat *format = &BMP_FORMAT;
#elif defined(FUZZ_LOAD_IMAGE_TGA)
    const PictureFormat *format = &TGA_FORMAT;
#elif defined(FUZZ_LOAD_IMAGE_PNG)
    const PictureFormat *format = &PNG_FORMAT;
#else
    const PictureFormat *format = &LBM_FORMAT;
#endif
    BITMAP *picture = picture_from_bytes_as(format, data, size, target, reason, sizeof(reason));
    if (picture) {
        // A picture that was read is an 8-bit one of a size that may be read.
        if (bitmap_color_depth(picture) != 8 || picture->w > PICTURE_MAX_SIDE ||
            picture->h > PICTURE_MAX_SIDE)
            __builtin_trap();
        destroy_bitmap(picture);
    } else if (!reason[0]) {
        __builtin_trap();
    }
#endif
    return 0;
}
