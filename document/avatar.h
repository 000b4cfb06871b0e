// The avatar document: four 64 x 58 frames of palette indices, and its file.
#pragma once

#include <allegro.h>
#include <stddef.h>

#include "document/file_stamp.h"

enum { FRAME_COUNT = 4, FRAME_W = 64, FRAME_H = 58 };

struct Avatar {
    BITMAP *frames[FRAME_COUNT]; // owned
};

// "Normal", "Happy", "Pain", "Upset", in frame order.
extern const char *const frame_names[FRAME_COUNT];

// Takes ownership of the four frames. None when the record cannot be made.
Avatar *create_avatar(BITMAP *frame0, BITMAP *frame1, BITMAP *frame2, BITMAP *frame3);
Avatar *create_blank_avatar(void);
void destroy_avatar(Avatar *avatar);

// Writes the four frames side by side as one PCX. 1 on success.
int save_avatar(const Avatar *avatar, const RGB *palette, const char *path);
// The same, telling why a write failed (reason may be none). Through a
// symbolic link the file it names is written; nothing is changed on failure.
int write_avatar_file(const Avatar *avatar, const RGB *palette, const char *path, char *reason,
                      size_t reason_size);

// The avatar file's bytes, to be freed with free(). 0 when memory runs out.
int encode_avatar_file(const Avatar *avatar, const RGB *palette, unsigned char **data,
                       size_t *size);
// write_avatar_file, also giving the stamp of the file written.
int write_avatar_file_stamped(const Avatar *avatar, const RGB *palette, const char *path,
                              char *reason, size_t reason_size, FileStamp *stamp);

struct PictureFormat;

// Reads any PCX as four equal strips scaled to the frame size; matches the
// colours to target_palette first when one is given (see palette_match.h),
// else keeps the file's indices. None on failure.
Avatar *load_avatar(const char *path, const RGB *target_palette);

// What a read of an avatar file found besides the avatar.
struct AvatarFileFacts {
    int avatar_sized; // the file's picture is four frames side by side
    // When the file was refused: the other picture format it is in, or none.
    const PictureFormat *other_picture;
    // The file as read, to see later whether someone else changed it.
    FileStamp stamp;
};

// The same, telling why a file was refused (reason may be none) and, when
// facts is given, what else the read found. The file is read once.
Avatar *read_avatar_file(const char *path, const RGB *target_palette, char *reason,
                         size_t reason_size, AvatarFileFacts *facts = NULL);
// The avatar in a PCX file's bytes, or none with the reason.
Avatar *avatar_from_bytes(const unsigned char *data, size_t size, const RGB *target_palette,
                          char *reason, size_t reason_size);
