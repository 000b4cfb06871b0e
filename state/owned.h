// Owners of what the library and malloc hand out: an owned bitmap is
// destroyed, and an owned buffer freed, when its owner goes, on every path.
#pragma once

#include <allegro.h>
#include <stdlib.h>

#include <memory>

struct BitmapRelease {
    void operator()(BITMAP *bitmap) const {
        if (bitmap)
            destroy_bitmap(bitmap);
    }
};
// A bitmap of the library's, destroyed with its owner. A sub-bitmap's owner
// must go before the owner of the bitmap it lies in.
using OwnedBitmap = std::unique_ptr<BITMAP, BitmapRelease>;

struct BufferRelease {
    void operator()(void *buffer) const {
        free(buffer);
    }
};
// Memory from malloc, realloc or calloc, freed with its owner.
template <class T> using OwnedBuffer = std::unique_ptr<T, BufferRelease>;
using OwnedBytes = OwnedBuffer<unsigned char>;
