/*
 * Builds the dialog's object table anew for each question, runs it, and turns the selected radio
 * buttons back into a choice. The picture's samples and palette wait in file-level variables,
 * because a dialog procedure is handed only its object. On idle messages the preview reads the
 * buttons and matches the face again only when the choice differs from the one it shows. The
 * table, preview and variables are shared, so one question can run at a time.
 */
#include "ui/import_dialog.h"

#include <string.h>

#include "screen/view.h"
#include "ui/dialog_runner.h"
#include "ui/win95_theme.h"

ImportChoice remembered_import_choice = DEFAULT_IMPORT_CHOICE;
int (*import_question)(const FaceSamples *, const RGB *, ImportChoice *) = ask_import_choice;

namespace {

// With a face of 64 x 58 the preview is 132 x 120, so the button column starts at 10 + 132 + 10 =
// 152 and is 352 - 152 - 8 = 192 wide.
enum {
    DIALOG_W = 352,
    DIALOG_H = 232,
    PREVIEW_X = 10,
    PREVIEW_Y = 30,
    PREVIEW_ZOOM = 2,
    // The preview's sunken field is 2 pixels wide around the face.
    PREVIEW_W = FRAME_W * PREVIEW_ZOOM + 4,
    PREVIEW_H = FRAME_H * PREVIEW_ZOOM + 4,
    COLUMN_X = PREVIEW_X + PREVIEW_W + 10,
    COLUMN_W = DIALOG_W - COLUMN_X - 8,
    ROW_H = 14,
    GROUP_GAP = 4,
    BUTTON_W = 80,
    BUTTON_H = 26,
};

// Borrowed from the caller and set only while the question runs; NULL stops the preview from
// updating.
const FaceSamples *asked_samples = NULL;
const RGB *asked_palette = NULL;
BITMAP *preview_face = NULL;
// What preview_face was last matched for. -1 equals no button's index, so the next update always
// matches the face.
ImportChoice shown_choice = {-1, -1, -1};

int same_choice(ImportChoice a, ImportChoice b) {
    return a.fit == b.fit && a.dither == b.dither && a.match == b.match;
}

// The face matched as the buttons say, when that is not what it shows yet.
// 1 when it changed.
int update_preview(const DIALOG *dialog) {
    ImportChoice choice = import_dialog_choice(dialog);
    if (!preview_face || !asked_samples || same_choice(choice, shown_choice))
        return 0;
    // The samples hold one face for each fit, so changing the fit just picks another entry.
    match_face(asked_samples->face[choice.fit], choice, asked_palette, preview_face);
    shown_choice = choice;
    return 1;
}

// The face twice its size in a sunken field, its see-through pixels over
// the canvas pattern; it follows the buttons while the dialog waits.
int preview_proc(int msg, DIALOG *d, int) {
    // Stepping back by the preview's own index gives the table's first object, so this procedure
    // works only at that index. A redraw is asked for only after a change, not on every idle
    // message.
    if (msg == MSG_IDLE)
        return update_preview(d - IMPORT_DIALOG_PREVIEW) ? D_REDRAWME : D_O_K;
    if (msg != MSG_DRAW)
        return D_O_K;
    BITMAP *b = gui_get_screen();
    const W95Theme &t = w95_theme;
    int x2 = d->x + d->w - 1, y2 = d->y + d->h - 1;
    rect(b, d->x, d->y, x2, y2, t.shadow);
    rect(b, d->x + 1, d->y + 1, x2 - 1, y2 - 1, t.black);
    int fx = d->x + 2, fy = d->y + 2;
    int fw = (int)FRAME_W * PREVIEW_ZOOM, fh = (int)FRAME_H * PREVIEW_ZOOM;
    if (screen_bitmaps().canvas_pattern) {
        // The pattern is anchored at the face's corner, so it stays in place within the dialog
        // wherever that is put. solid_mode then keeps later drawing from being patterned.
        drawing_mode(DRAW_MODE_COPY_PATTERN, screen_bitmaps().canvas_pattern, fx, fy);
        rectfill(b, fx, fy, fx + fw - 1, fy + fh - 1, 0);
        solid_mode();
    } else {
        rectfill(b, fx, fy, fx + fw - 1, fy + fh - 1, t.white);
    }
    // The masked blit skips pixels of index 0, which leaves the background showing there.
    if (preview_face)
        masked_stretch_blit(preview_face, b, 0, 0, FRAME_W, FRAME_H, fx, fy, fw, fh);
    return D_O_K;
}

const char *const fit_labels[FIT_COUNT] = {"&Stretch", "&Keep proportions", "&Crop to fill"};
const char *const dither_labels[DITHER_COUNT] = {"&None", "&Ordered", "&Error diffusion"};
const char *const match_labels[MATCH_COUNT] = {"E&xact design distance", "&Perceptual"};
// These follow the letters marked with & in the labels and must differ across all three groups,
// since they share one dialog: "e" is taken by Error diffusion, so Exact answers to "x".
const char fit_keys[FIT_COUNT] = {'s', 'k', 'c'};
const char dither_keys[DITHER_COUNT] = {'n', 'o', 'e'};
const char match_keys[MATCH_COUNT] = {'x', 'p'};

// The extra object stays zeroed, and its NULL procedure ends the table.
DIALOG import_dialog[IMPORT_DIALOG_OBJECTS + 1];

DIALOG object(int (*proc)(int, DIALOG *, int), int x, int y, int w, int h, int key, int flags,
              int d1, const void *dp) {
    // The colours stay 0 here; set_dialog_fg_bg fills them in before the dialog runs.
    return DIALOG{proc, x, y, w, h, 0, 0, key, flags, d1, 0, (void *)dp, NULL, NULL};
}

// A group's title and its buttons from first, one row each; the y below them.
int add_group(int title, const char *text, int first, const char *const *labels, const char *keys,
              int count, int group, int y) {
    import_dialog[title] = object(d_text_proc, COLUMN_X, y + 3, COLUMN_W, ROW_H, 0, 0, 0, text);
    y += ROW_H;
    // The group number goes in d1, where Allegro's radio buttons keep it, so choosing a button
    // clears only its own group.
    for (int i = 0; i < count; i++, y += ROW_H)
        import_dialog[first + i] = object(w95_radio_proc, COLUMN_X + 6, y, COLUMN_W - 6, ROW_H,
                                          keys[i], 0, group, labels[i]);
    return y + GROUP_GAP;
}

void build_dialog(void) {
    // Also clears the selections left from the previous question.
    memset(import_dialog, 0, sizeof(import_dialog));
    import_dialog[IMPORT_DIALOG_FRAME] =
        object(w95_window_proc, 0, 0, DIALOG_W, DIALOG_H, 0, 0, 0, "Load Image");
    import_dialog[IMPORT_DIALOG_PREVIEW] =
        object(preview_proc, PREVIEW_X, PREVIEW_Y, PREVIEW_W, PREVIEW_H, 0, 0, 0, NULL);
    int y = 24;
    y = add_group(IMPORT_DIALOG_FIT_LABEL, "Fit:", IMPORT_DIALOG_FIT_FIRST, fit_labels, fit_keys,
                  FIT_COUNT, 1, y);
    y = add_group(IMPORT_DIALOG_DITHER_LABEL, "Dithering:", IMPORT_DIALOG_DITHER_FIRST,
                  dither_labels, dither_keys, DITHER_COUNT, 2, y);
    add_group(IMPORT_DIALOG_MATCH_LABEL, "Colour matching:", IMPORT_DIALOG_MATCH_FIRST,
              match_labels, match_keys, MATCH_COUNT, 3, y);
    // The three groups end at y 186 (titles at 24, 84 and 144), clear of the buttons at 232 - 26 -
    // 8 = 198.
    int button_y = DIALOG_H - BUTTON_H - 8;
    import_dialog[IMPORT_DIALOG_OK] = object(w95_button_proc, DIALOG_W - 2 * (BUTTON_W + 8),
                                             button_y, BUTTON_W, BUTTON_H, 13, D_EXIT, 0, "OK");
    import_dialog[IMPORT_DIALOG_CANCEL] = object(w95_button_proc, DIALOG_W - BUTTON_W - 8, button_y,
                                                 BUTTON_W, BUTTON_H, 0, D_EXIT, 0, "Cancel");
}

void select_only(int first, int count, int chosen) {
    for (int i = 0; i < count; i++) {
        if (i == chosen)
            import_dialog[first + i].flags |= D_SELECTED;
        else
            import_dialog[first + i].flags &= ~D_SELECTED;
    }
}

// The selected button of a group, or the first when none is.
int selected_in(const DIALOG *dialog, int first, int count) {
    for (int i = 0; i < count; i++)
        if (dialog[first + i].flags & D_SELECTED)
            return i;
    return 0;
}

// An index out of range becomes the first option. Otherwise select_only would leave the group with
// no button marked, while selected_in would still report 0.
int valid(int value, int count) {
    return value >= 0 && value < count ? value : 0;
}

} // namespace

ImportChoice import_dialog_choice(const DIALOG *dialog) {
    return ImportChoice{selected_in(dialog, IMPORT_DIALOG_FIT_FIRST, FIT_COUNT),
                        selected_in(dialog, IMPORT_DIALOG_DITHER_FIRST, DITHER_COUNT),
                        selected_in(dialog, IMPORT_DIALOG_MATCH_FIRST, MATCH_COUNT)};
}

BITMAP *import_preview_face(void) {
    return preview_face;
}

int ask_import_choice(const FaceSamples *samples, const RGB *palette, ImportChoice *choice) {
    // Made once and kept for later questions. If it cannot be made, the dialog still runs, with an
    // empty preview.
    if (!preview_face)
        preview_face = create_bitmap_ex(8, FRAME_W, FRAME_H);
    build_dialog();
    const ImportChoice &start = remembered_import_choice;
    select_only(IMPORT_DIALOG_FIT_FIRST, FIT_COUNT, valid(start.fit, FIT_COUNT));
    select_only(IMPORT_DIALOG_DITHER_FIRST, DITHER_COUNT, valid(start.dither, DITHER_COUNT));
    select_only(IMPORT_DIALOG_MATCH_FIRST, MATCH_COUNT, valid(start.match, MATCH_COUNT));
    asked_samples = samples;
    asked_palette = palette;
    // Forgets the last match: a new picture with the same choice would otherwise keep the previous
    // picture's face.
    shown_choice = ImportChoice{-1, -1, -1};
    update_preview(import_dialog);
    set_dialog_fg_bg(import_dialog, gui_fg_color, gui_bg_color);
    int result = run_dialog_box(import_dialog, IMPORT_DIALOG_OK);
    // The samples belong to the caller, so the pointer is not kept past the question.
    asked_samples = NULL;
    if (result != IMPORT_DIALOG_OK)
        return 0;
    *choice = import_dialog_choice(import_dialog);
    // Reached only through OK, so a cancelled question changes neither the caller's choice nor the
    // remembered one.
    remembered_import_choice = *choice;
    return 1;
}
