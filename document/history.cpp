#include "document/history.h"

#include <allegro.h>
#include <string.h>

#include "app/session.h"
#include "document/avatar.h"
#include "document/window_title.h"
#include "editing/canvas_input.h"
#include "editing/selection.h"

const char *const REDO_FILE = "ae.redo";

static const char *const slot_files[UNDO_SLOTS] = {"ae.undo0", "ae.undo1", "ae.undo2", "ae.undo3",
                                                   "ae.undo4", "ae.undo5", "ae.undo6", "ae.undo7"};

const char *undo_slot_file(int slot) {
    return slot_files[slot & (UNDO_SLOTS - 1)];
}

int push_undo_snapshot(void) {
    // A snapshot that did not reach the disk is not counted, so undo never
    // restores a stale slot.
    if (!save_avatar(session.avatar, session.game_palette, undo_slot_file(session.undo_top)))
        return 0;
    session.undo_top = (session.undo_top + 1) % UNDO_SLOTS;
    if (session.undo_count < UNDO_SLOTS)
        session.undo_count++;
    return 1;
}

void before_change(void) {
    push_undo_snapshot();
    session.modified = 1;
    session.change_count++;
    update_window_title();
}

// Reads the avatar in read_path, writes the one being left to leave_path and
// puts the read one in its place. The read comes first: when it fails, 0 is
// returned and neither the document nor any history file has changed.
// *left_written tells whether the state being left reached the disk.
static int swap_with_file(const char *read_path, const char *leave_path, int *left_written) {
    Avatar *restored = load_avatar(read_path, NULL);
    if (!restored)
        return 0;
    *left_written = save_avatar(session.avatar, session.game_palette, leave_path);
    destroy_avatar(session.avatar);
    session.avatar = restored;
    return 1;
}

int undo_step(void) {
    if (session.undo_count <= 0)
        return 0;
    int slot = (session.undo_top + UNDO_SLOTS - 1) % UNDO_SLOTS;
    int redo_written = 0;
    if (!swap_with_file(undo_slot_file(slot), REDO_FILE, &redo_written))
        return 0;
    session.undo_top = slot;
    session.undo_count--;
    // Without a fresh redo file, redo would bring back an older state.
    session.redo_available = redo_written;
    session.change_count--;
    session.modified = session.change_count != 0;
    update_window_title();
    return 1;
}

int redo_step(void) {
    if (!session.redo_available)
        return 0;
    int undo_written = 0;
    if (!swap_with_file(REDO_FILE, undo_slot_file(session.undo_top), &undo_written))
        return 0;
    // The state left behind becomes an undo step only if it reached the disk.
    if (undo_written) {
        session.undo_top = (session.undo_top + 1) % UNDO_SLOTS;
        if (session.undo_count < UNDO_SLOTS)
            session.undo_count++;
    }
    session.redo_available = 0;
    session.change_count++;
    session.modified = session.change_count != 0;
    update_window_title();
    return 1;
}

int undo(void) {
    if (!session.avatar)
        return 1;
    end_stroke();
    undo_step();
    drop_selection();
    return 1;
}

int redo(void) {
    if (!session.avatar)
        return 1;
    end_stroke();
    redo_step();
    drop_selection();
    return 1;
}

void reset_history(void) {
    session.undo_top = 0;
    session.undo_count = 0;
    session.redo_available = 0;
}

void reset_editing_state(void) {
    session.stroke_color = 0;
    session.stroke_active = 0;
    session.selection_state = SEL_NONE;
    session.selection_rect = CellRect{0, 0, 0, 0};
    session.source_rect = CellRect{0, 0, 0, 0};
    reset_history();
    session.modified = 0;
    session.change_count = 0;
}

void delete_history_files(void) {
    for (int i = 0; i < UNDO_SLOTS; i++)
        delete_file(slot_files[i]);
    delete_file(REDO_FILE);
}
