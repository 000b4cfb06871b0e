// Bringing a picture of any size and colours into a face: how it is fitted
// to the face, how its colours are matched to the palette, and whether the
// matching is dithered. Load Image and the batch import share it.
#pragma once

#include <allegro.h>
#include <stddef.h>

#include "document/avatar.h"
#include "document/picture_codecs/picture_decode.h"

enum ImportFit {
    FIT_STRETCH, // the whole picture on the whole face, proportions ignored
    FIT_KEEP,    // the whole picture as large as fits, centred on see-through
    FIT_CROP,    // the face filled, the picture's sides that stick out cut off
    FIT_COUNT
};
enum ImportDither { DITHER_NONE, DITHER_ORDERED, DITHER_DIFFUSION, DITHER_COUNT };
enum ImportMatch {
    MATCH_DESIGN,     // the sum of the component differences, as Open matches
    MATCH_PERCEPTUAL, // the weighted "redmean" distance
    MATCH_COUNT
};

struct ImportChoice {
    int fit, dither, match;
};
// How Load Image has always brought a picture in.
const ImportChoice DEFAULT_IMPORT_CHOICE = {FIT_STRETCH, DITHER_NONE, MATCH_DESIGN};

// The words the command line and the settings use: "stretch", "keep",
// "crop"; "none", "ordered", "diffusion"; "design", "perceptual".
extern const char *const FIT_WORDS[FIT_COUNT];
extern const char *const DITHER_WORDS[DITHER_COUNT];
extern const char *const MATCH_WORDS[MATCH_COUNT];
// The position of word among words, or -1.
int import_word_index(const char *const *words, int count, const char *word);

struct PixelRect {
    int x, y, w, h;
};

// Which part of a picture lands where on the face: from, a rectangle of the
// picture, is scaled onto to, a rectangle of the face. Both at least 1 x 1.
struct FitPlacement {
    PixelRect from, to;
};
FitPlacement fit_placement(int picture_w, int picture_h, int face_w, int face_h, int fit);

// The picture's pixel for position i of length to_length, when from_length
// pixels from from_start are scaled onto it: the one under the centre of
// position i; a centre on the line between two pixels takes the one nearer
// the middle, so a picture and its mirror image come out mirrored.
inline int fit_sample(int from_start, int from_length, int to_length, int i) {
    long long centre = (2LL * i + 1) * from_length;
    if (2LL * i + 1 < to_length)
        centre -= 1;
    return from_start + (int)(centre / (2LL * to_length));
}

// The colours a picture gives the face under each fit, taken as its rows
// are decoded (so a large picture is never held whole). Pixels a fit
// leaves uncovered are see-through (alpha 0).
struct FaceSamples {
    int picture_w, picture_h;
    FitPlacement placement[FIT_COUNT];
    PictureColour face[FIT_COUNT][FRAME_W * FRAME_H];
};

// Rows that fill samples; begin clears it to see-through.
ColourRows face_sample_rows(FaceSamples *samples);

// Reads the picture at path into samples. 1, or 0 with the reason.
int read_face_samples(const char *path, FaceSamples *samples, char *reason, size_t reason_size);

// The face's colours matched to palette as choice says, into the 8-bit
// FRAME_W x FRAME_H picture face. Pixels below half opacity, and those of
// the palette's see-through colour, become index 0 and take no part in
// the dithering; no other pixel becomes index 0.
void match_face(const PictureColour *colours, ImportChoice choice, const RGB *palette,
                BITMAP *face);
