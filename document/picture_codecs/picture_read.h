// Reading pictures the user names: PCX, BMP, TGA, LBM and PNG, read once
// into memory from a regular file of bounded size, then decoded by the codec
// their bytes call for. Every size, count and offset in a file is checked
// before anything is allocated or written, so no file can crash the editor,
// hang it or make it take unbounded memory. A refused file gets a reason the
// user can read.
#pragma once

#include <allegro.h>
#include <stddef.h>
#include <stdint.h>

#include "document/file_bytes.h"

struct PictureFormat;

enum {
    // Longest side of a picture that is read at all.
    PICTURE_MAX_SIDE = 4096,
};

// Largest file that is read into memory: a 4096 x 4096 picture of four
// bytes a pixel, with room for headers, palettes and a little padding.
const uint64_t PICTURE_MAX_FILE_BYTES = 4096ull * 4096 * 4 + 16ull * 1024 * 1024;

// Reasons given for a refused picture, besides those of a file that is not
// read (file_bytes.h).
extern const char *const REASON_UNREADABLE; // "not a picture the editor can read"
extern const char *const REASON_DEPTH;      // "a colour depth the editor cannot read"
extern const char *const REASON_TOO_NARROW; // "too narrow"
extern const char *const REASON_TRUNCATED;  // "truncated"
extern const char *const REASON_DAMAGED;    // "damaged"

// Reads the regular file at path, under the size cap for pictures, into
// out, as the first step of a picture's read. 1, or 0 with the reason.
int read_picture_bytes(const char *path, FileBytes *out, char *reason, size_t reason_size);

// Copies text into reason, when there is room for a reason.
void set_reason(char *reason, size_t reason_size, const char *text);

// The picture in the bytes, decoded as format, as an 8-bit picture in the
// indices of target (see palette_match.h). With no target, only a picture of
// palette indices is read, and its indices are kept as they are. None with
// the reason when the bytes cannot be read as that format.
BITMAP *picture_from_bytes_as(const PictureFormat *format, const unsigned char *data, size_t size,
                              const RGB *target, char *reason, size_t reason_size);

// The same with the format the bytes call for (path, which may be none,
// only for its extension).
BITMAP *picture_from_bytes(const unsigned char *data, size_t size, const char *path,
                           const RGB *target, char *reason, size_t reason_size);

// The picture in the file at path, read once, in target's indices. None
// with the reason: the system's error text, or why it cannot be read.
BITMAP *read_picture_file(const char *path, const RGB *target, char *reason, size_t reason_size);

struct ColourRows;

// The picture in the bytes (path, which may be none, only for its
// extension) handed to rows in its own colours with their opacity: its size,
// then every row. 1, or 0 with the reason.
int picture_colours_from_bytes(const unsigned char *data, size_t size, const char *path,
                               const ColourRows *rows, char *reason, size_t reason_size);
// The same for the picture in the file at path, read once.
int read_picture_colours(const char *path, const ColourRows *rows, char *reason,
                         size_t reason_size);

// Reads the file at path whole, under the size cap for pictures, and hands
// its bytes to decode(data, size). What decode made, or none with the
// reason: the system's error text, or what decode put in reason.
template <typename Decode>
auto read_and_decode(const char *path, char *reason, size_t reason_size, Decode decode)
    -> decltype(decode((const unsigned char *)nullptr, (size_t)0)) {
    FileBytes bytes;
    if (!read_picture_bytes(path, &bytes, reason, reason_size))
        return nullptr;
    return decode(bytes.data.get(), bytes.size);
}
