/*
 * Runs the PNG export: asks what to export and how far to enlarge it, proposes a file name, asks
 * for the target and writes the picture. The dialog is a static table rebuilt from the last
 * accepted choice before each showing, and the answer is read back from the selected flags of its
 * radio buttons. Cancelling either question ends the command with nothing written.
 */
#include "ui/export_commands.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "document/avatar.h"
#include "document/avatar_export.h"
#include "document/document.h"
#include "editing/editing_state.h"
#include "editing/stroke.h"
#include "platform/path_names.h"
#include "ui/dialog_runner.h"
#include "ui/file_commands.h"
#include "ui/file_filters.h"
#include "ui/file_select.h"
#include "ui/prompts.h"
#include "ui/start_folder.h"
#include "ui/target_question.h"
#include "ui/win95_theme.h"

ExportChoice remembered_export_choice = {1, 4};
int (*export_question)(ExportChoice *choice) = ask_export_choice;

namespace {

// Indexes into export_dialog, and so also the results run_dialog_box gives. The scale buttons fill
// 5 to 12, which puts OK at 13; build_dialog must fill every place.
enum {
    EXPORT_FRAME,
    EXPORT_WHAT_LABEL,
    EXPORT_WHOLE,
    EXPORT_FACE,
    EXPORT_SCALE_LABEL,
    EXPORT_SCALE_FIRST,
    EXPORT_OK = EXPORT_SCALE_FIRST + EXPORT_SCALE_MAX,
    EXPORT_CANCEL,
    EXPORT_OBJECTS
};
enum { DIALOG_W = 320, DIALOG_H = 156, ROW_H = 14, SCALE_W = 36, BUTTON_W = 80, BUTTON_H = 26 };

// The extra entry stays zeroed: its null proc ends the table for the loops that walk it.
DIALOG export_dialog[EXPORT_OBJECTS + 1];
// Static because the dialog keeps a pointer to this text after build_dialog has returned.
char face_label[64];
const char *const scale_labels[EXPORT_SCALE_MAX] = {"&1x", "&2x", "&3x", "&4x",
                                                    "&5x", "&6x", "&7x", "&8x"};

DIALOG object(int (*proc)(int, DIALOG *, int), int x, int y, int w, int h, int key, int flags,
              int d1, const void *dp) {
    return DIALOG{proc, x, y, w, h, 0, 0, key, flags, d1, 0, (void *)dp, NULL, NULL};
}

void build_dialog(const ExportChoice &start) {
    memset(export_dialog, 0, sizeof(export_dialog));
    snprintf(face_label, sizeof(face_label), "The &face shown (%s)", frame_names[current_face()]);
    export_dialog[EXPORT_FRAME] =
        object(w95_window_proc, 0, 0, DIALOG_W, DIALOG_H, 0, 0, 0, "Export PNG");
    export_dialog[EXPORT_WHAT_LABEL] =
        object(d_text_proc, 10, 28, DIALOG_W - 20, ROW_H, 0, 0, 0, "Picture:");
    // The 1 passed as d1 is the radio group; the scales use 2, so picking a scale leaves the
    // picture choice alone.
    export_dialog[EXPORT_WHOLE] =
        object(w95_radio_proc, 16, 42, DIALOG_W - 26, ROW_H, 'a', start.whole ? D_SELECTED : 0, 1,
               "The whole &avatar, all four faces");
    export_dialog[EXPORT_FACE] = object(w95_radio_proc, 16, 56, DIALOG_W - 26, ROW_H, 'f',
                                        start.whole ? 0 : D_SELECTED, 1, face_label);
    export_dialog[EXPORT_SCALE_LABEL] =
        object(d_text_proc, 10, 78, DIALOG_W - 20, ROW_H, 0, 0, 0, "Enlarged:");
    // Button i stands for scale i + 1: i = 3 lies at x = 16 + 3 * 36 = 124, answers to the key 4
    // and is selected when start.scale is 4.
    for (int i = 0; i < EXPORT_SCALE_MAX; i++)
        export_dialog[EXPORT_SCALE_FIRST + i] =
            object(w95_radio_proc, 16 + i * SCALE_W, 92, SCALE_W, ROW_H, '1' + i,
                   start.scale == i + 1 ? D_SELECTED : 0, 2, scale_labels[i]);
    int button_y = DIALOG_H - BUTTON_H - 8;
    export_dialog[EXPORT_OK] = object(w95_button_proc, DIALOG_W - 2 * (BUTTON_W + 8), button_y,
                                      BUTTON_W, BUTTON_H, 13, D_EXIT, 0, "OK");
    export_dialog[EXPORT_CANCEL] = object(w95_button_proc, DIALOG_W - BUTTON_W - 8, button_y,
                                          BUTTON_W, BUTTON_H, 0, D_EXIT, 0, "Cancel");
}

// Built on first use and kept for the whole run; when the list cannot be made, the result is null
// and the next call tries again.
const FileFilterList *png_filters(void) {
    static FileFilterList *list = NULL;
    if (!list) {
        list = create_filter_list();
        if (list)
            add_filter(list, "png", "PNG Files (*.png)", 1);
    }
    return list;
}

} // namespace

int ask_export_choice(ExportChoice *choice) {
    build_dialog(remembered_export_choice);
    set_dialog_fg_bg(export_dialog, gui_fg_color, gui_bg_color);
    // Focus starts on OK. Any other result, including the 0 of a dialog that could not run, counts
    // as cancelled and leaves *choice untouched.
    if (run_dialog_box(export_dialog, EXPORT_OK) != EXPORT_OK)
        return 0;
    choice->whole = (export_dialog[EXPORT_WHOLE].flags & D_SELECTED) != 0;
    // Holds if no scale button turns out to be selected.
    choice->scale = remembered_export_choice.scale;
    for (int i = 0; i < EXPORT_SCALE_MAX; i++)
        if (export_dialog[EXPORT_SCALE_FIRST + i].flags & D_SELECTED)
            choice->scale = i + 1;
    return 1;
}

int export_file_name(const char *avatar_path, const char *folder, int face, char *name,
                     size_t size) {
    char suffix[32] = ".png";
    // A negative face means the whole avatar, which keeps the plain suffix.
    if (face >= 0) {
        snprintf(suffix, sizeof(suffix), "-%s.png", frame_names[face]);
        for (char *p = suffix; *p; p++)
            *p = (char)tolower((unsigned char)*p);
    }
    // The folder is joined as it stands, so it must already end in a separator.
    if (!avatar_path[0])
        return (size_t)snprintf(name, size, "%savatar%s", folder, suffix) < size;
    int keep = (int)stem_length(avatar_path);
    // snprintf returns the length the full name needs, so a result of size or more means it was
    // cut; a negative error turns huge in the cast and fails too.
    return (size_t)snprintf(name, size, "%.*s%s", keep, avatar_path, suffix) < size;
}

int cmd_export_png(void) {
    if (!the_document().avatar)
        return 1;
    end_stroke();
    ExportChoice choice = remembered_export_choice;
    // The question works on a copy, so cancelling it leaves the remembered choice alone.
    if (!export_question(&choice))
        return 1;
    // Remembered before a target is chosen, so the choice lasts even when the file selector is
    // cancelled or the write fails.
    remembered_export_choice = choice;
    int face = choice.whole ? EXPORT_WHOLE_AVATAR : current_face();
    char folder[PATH_SIZE];
    start_folder_of(the_document().path, last_picture_path(), folder, sizeof(folder));
    char proposal[PATH_SIZE];
    // A name that does not fit is not offered cut short; the selector then starts from the folder
    // alone.
    if (!export_file_name(the_document().path, folder, face, proposal, sizeof(proposal)))
        snprintf(proposal, sizeof(proposal), "%s", folder);
    const TargetQuestion question = {"Export PNG", png_filters(),
                                     "Could not write the picture:", NULL};
    char target[PATH_SIZE];
    if (!ask_target_file(question, proposal, target, sizeof(target)))
        return 1;
    char reason[256] = "";
    if (!write_avatar_png(the_document().avatar, game_palette(), face, choice.scale, target, reason,
                          sizeof(reason)))
        tell_file_problem("Could not write the picture:", target, reason);
    return 1;
}
