/*
 * Runs Undo and Redo through one shared routine and, through a loop of questions, settles the
 * histories that other editors left behind. The routine is handed the step to take, so both
 * commands get the same handling before and after it. The recovery loop asks about one history at
 * a time and ends when one is recovered or no more are found.
 */
#include "ui/history_commands.h"

#include "document/document.h"
#include "screen/view.h"
#include "document/history.h"
#include "document/window_title.h"
#include "document/history_recovery.h"
#include "editing/stroke.h"
#include "editing/face_and_tool.h"
#include "editing/selection.h"
#include "platform/state_folder.h"
#include "ui/editor_screen.h"
#include "ui/menus.h"
#include "ui/prompts.h"

void tell_history_notice(void) {
    HistoryNotice notice;
    if (take_history_notice(&notice))
        tell_history_problem(notice.what, notice.reason, notice.outcome);
}

// A change is never undone out of sight: the face it was made on is shown.
static void show_changed_frame(void) {
    int frame = history_changed_frame();
    if (frame >= 0)
        show_face(frame);
}

static int history_command(int (*step)(void)) {
    if (!the_document().avatar)
        return 1;
    // Comes before the step, so that no stroke is still open when the picture changes.
    end_stroke();
    if (step())
        show_changed_frame();
    // Done even when there was no step to take, as is the notice below.
    drop_selection();
    tell_history_notice();
    return 1;
}

int undo(void) {
    return history_command(undo_step);
}

int redo(void) {
    return history_command(redo_step);
}

void offer_history_recovery(void) {
    LeftHistory left;
    int shown = 0;
    // Each pass discards, releases or recovers the history it found before the next search.
    while (find_left_history(&left)) {
        // The question comes over the editor's own window.
        if (!shown && screen_bitmaps().menu_bar_image)
            render_editor_screen();
        // Set on the first pass whether or not the screen was drawn, so a later question does not
        // draw it again.
        shown = 1;
        if (!left.picture) {
            // Nothing the editor can open; deleted only when the user says.
            if (ask_delete_unreadable_changes(state_folder_path(left.folder)))
                discard_left_history(&left);
            else
                release_left_history(&left);
            continue;
        }
        RecoveryNotes notes = {left.newer_lost, left.file_changed};
        if (!ask_recover_changes(left.state.path, notes)) {
            discard_left_history(&left);
            continue;
        }
        recover_left_history(&left);
        drop_selection();
        refresh_menus();
        return;
    }
}
