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

struct PictureFormat;

enum {
    // Longest side of a picture that is read at all.
    PICTURE_MAX_SIDE = 4096,
};

// Largest file that is read into memory: a 4096 x 4096 picture of four
// bytes a pixel, with room for headers, palettes and a little padding.
const uint64_t PICTURE_MAX_FILE_BYTES = 4096ull * 4096 * 4 + 16ull * 1024 * 1024;

// Reasons given for a refused picture.
extern const char *const REASON_UNREADABLE; // "not a picture the editor can read"
extern const char *const REASON_DEPTH;      // "a colour depth the editor cannot read"
extern const char *const REASON_TOO_NARROW; // "too narrow"
extern const char *const REASON_TRUNCATED;  // "truncated"
extern const char *const REASON_DAMAGED;    // "damaged"
extern const char *const REASON_TOO_LARGE;  // "too large"
extern const char *const REASON_NOT_A_FILE; // "not a file but a device or a pipe"
extern const char *const REASON_IN_USE;     // "another program is using the file"

// A file's whole contents, read only after its size was checked.
struct FileBytes {
    unsigned char *data;
    size_t size;
};

// Reads a regular file of at most max_bytes into memory. 1 on success; else
// 0 with the reason: the system's error text, that it is no regular file, or
// that it is too large, with its size and the limit ("too large: 95.4 MB, at
// most 80 MB", as the size check of a picture says it).
int read_file_bytes(const char *path, uint64_t max_bytes, FileBytes *out, char *reason,
                    size_t reason_size);
void free_file_bytes(FileBytes *bytes);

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
    if (!read_file_bytes(path, PICTURE_MAX_FILE_BYTES, &bytes, reason, reason_size))
        return nullptr;
    auto made = decode(bytes.data, bytes.size);
    free_file_bytes(&bytes);
    return made;
}
