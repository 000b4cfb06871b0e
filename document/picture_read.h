// Reading pictures the user names: PCX, BMP, TGA and LBM, decoded from bytes
// in memory by our own bounds-checked code. Every size, count and offset in a
// file is checked before anything is allocated or written, so no file can
// crash the editor, hang it or make it take unbounded memory. A refused file
// gets a reason the user can read.
#pragma once

#include <allegro.h>
#include <stddef.h>

enum {
    // Longest side of a picture that is read at all.
    PICTURE_MAX_SIDE = 4096,
};

// Largest file that is read into memory: a 4096 x 4096 true-colour BMP with
// room to spare.
const long PICTURE_MAX_FILE_BYTES = 64L * 1024 * 1024;

// Reasons given for a refused picture.
extern const char *const REASON_UNREADABLE; // "not a picture the editor can read"
extern const char *const REASON_NOT_8_BIT;  // "not 8-bit"
extern const char *const REASON_TOO_NARROW; // "too narrow"
extern const char *const REASON_TRUNCATED;  // "truncated"
extern const char *const REASON_TOO_LARGE;  // "too large"

// A file's whole contents, read only after its size was checked.
struct FileBytes {
    unsigned char *data;
    size_t size;
};

// Reads a regular file of at most max_bytes into memory. 1 on success; else
// 0 with the reason (the system's error text, or that it is too large).
int read_file_bytes(const char *path, long max_bytes, FileBytes *out, char *reason,
                    size_t reason_size);
void free_file_bytes(FileBytes *bytes);

// Copies text into reason, when there is room for a reason.
void set_reason(char *reason, size_t reason_size, const char *text);

// Reads the file at path whole, under the size cap for pictures, and hands
// its bytes to decode(data, size, &why). What decode made, or none with the
// reason: the system's error text, or why decode refused the bytes.
template <typename Decode>
auto read_and_decode(const char *path, char *reason, size_t reason_size, Decode decode)
    -> decltype(decode((const unsigned char *)nullptr, (size_t)0, (const char **)nullptr)) {
    FileBytes bytes;
    if (!read_file_bytes(path, PICTURE_MAX_FILE_BYTES, &bytes, reason, reason_size))
        return nullptr;
    const char *why = REASON_UNREADABLE;
    auto made = decode(bytes.data, bytes.size, &why);
    free_file_bytes(&bytes);
    if (!made)
        set_reason(reason, reason_size, why);
    return made;
}

// One picture format: its file name extension and its decoder.
typedef BITMAP *(*PictureDecoder)(const unsigned char *data, size_t size, RGB *palette,
                                  const char **reason);

// The decoder for a file name's extension (case ignored), or none.
PictureDecoder picture_decoder_for(const char *path);

// The decoders. Each returns an 8-bit picture and fills the 256-entry
// palette (true-colour pictures are brought to 8 bits as the library's
// loaders do, magenta see-through), or none with *reason set.
BITMAP *decode_pcx(const unsigned char *data, size_t size, RGB *palette, const char **reason);
BITMAP *decode_bmp(const unsigned char *data, size_t size, RGB *palette, const char **reason);
BITMAP *decode_tga(const unsigned char *data, size_t size, RGB *palette, const char **reason);
BITMAP *decode_lbm(const unsigned char *data, size_t size, RGB *palette, const char **reason);

// Reads the picture at path with the decoder its extension names. None on
// failure, with the reason in reason.
BITMAP *read_picture_file(const char *path, RGB *palette, char *reason, size_t reason_size);
