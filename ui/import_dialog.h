// Load Image's question before a picture comes in: how it is fitted to the
// face, dithered and matched to the palette, with a live preview of the
// face. Enter accepts the choice shown, which starts as the one accepted
// last.
#pragma once

#include <allegro.h>

#include "document/picture_import.h"

// The choice accepted last in this run; the stretch, no dithering and the
// design's matching at first.
extern ImportChoice remembered_import_choice;

// Asks with the picture's samples; 1 with *choice (and the remembered
// choice) set when accepted, 0 when cancelled.
int ask_import_choice(const FaceSamples *samples, const RGB *palette, ImportChoice *choice);

// What Load Image asks through: ask_import_choice, or a test's own answer.
extern int (*import_question)(const FaceSamples *samples, const RGB *palette, ImportChoice *choice);

// The dialog itself, for tests: its objects while it is being asked.
enum {
    IMPORT_DIALOG_FRAME,
    IMPORT_DIALOG_PREVIEW,
    IMPORT_DIALOG_FIT_LABEL,
    IMPORT_DIALOG_FIT_FIRST, // the fits' buttons in ImportFit order
    IMPORT_DIALOG_DITHER_LABEL = IMPORT_DIALOG_FIT_FIRST + FIT_COUNT,
    IMPORT_DIALOG_DITHER_FIRST,
    IMPORT_DIALOG_MATCH_LABEL = IMPORT_DIALOG_DITHER_FIRST + DITHER_COUNT,
    IMPORT_DIALOG_MATCH_FIRST,
    IMPORT_DIALOG_OK = IMPORT_DIALOG_MATCH_FIRST + MATCH_COUNT,
    IMPORT_DIALOG_CANCEL,
    IMPORT_DIALOG_OBJECTS
};
// The choice the dialog's buttons show.
ImportChoice import_dialog_choice(const DIALOG *dialog);
// The face the preview shows for the buttons' choice, 64 x 58 indices, kept
// up to date while the dialog runs; none before the first question.
BITMAP *import_preview_face(void);
