// File > Export PNG: the avatar, or the face shown, as a PNG picture for
// other programs, enlarged by a whole number. The document's file and its
// saved state stay as they are.
#pragma once

#include <allegro.h>

int cmd_export_png(void);

// What the question offers first: the last choice accepted in this run.
struct ExportChoice {
    int whole; // 1: all four faces; 0: the face shown
    int scale; // 1 to 8
};
extern ExportChoice remembered_export_choice;

// The question itself (whole avatar or the face shown, the enlargement);
// 1 with *choice set when accepted. Tests put their own answer here.
extern int (*export_question)(ExportChoice *choice);
int ask_export_choice(ExportChoice *choice);

// The name offered for the picture: the avatar's file with ".png", or with
// "-<face>.png" for one face ("face.pcx" -> "face-happy.png"); for an
// untitled avatar "avatar.png" in folder. 0 when it does not fit size.
int export_file_name(const char *avatar_path, const char *folder, int face, char *name,
                     size_t size);
