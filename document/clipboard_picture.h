// Pictures as they travel over the system's clipboard: the editor's copy in
// each encoding other programs take, and another program's picture read
// back into the game palette for Paste. What comes from the clipboard is
// checked like any file the user names.
#pragma once

#include <allegro.h>
#include <stddef.h>

#include <vector>

#include "platform/system_clipboard.h"

// The top-left w x h pixels of an 8-bit picture of palette indices in the
// given encoding: index 0 fully transparent where the encoding has alpha
// (PNG, a version 5 header), else drawn in its palette colour. 1 with the
// bytes in out; 0 with the reason.
int encode_clipboard_picture(BITMAP *picture, int w, int h, const RGB *palette,
                             ClipboardFormat format, std::vector<unsigned char> *out, char *reason,
                             size_t reason_size);

// The formats Paste reads in this build, most faithful first.
const ClipboardFormat *clipboard_formats_read(int *count);

// The bytes of a BMP file holding the picture given as a DIB (a BMP without
// its file header): the header that tells where the pixels start, put in
// front. Empty when the DIB is too short to have a header.
std::vector<unsigned char> bmp_file_of_dib(const unsigned char *dib, size_t size);

// The picture in the clipboard's bytes as an 8-bit picture in target's
// indices (pixels below half opacity see-through, index 0), at its own size
// when that fits max_w x max_h, else shrunk to fit with its proportions
// kept. None with the reason when the bytes are no picture the editor reads.
BITMAP *clipboard_picture_to_indices(const ClipboardPicture &picture, const RGB *target, int max_w,
                                     int max_h, char *reason, size_t reason_size);
