// This editor's own history folder, and the document's slots in it.
#include "document/history_keeping.h"

#include <stdio.h>
#include <string.h>

#include "document/avatar.h"
#include "document/history.h"
#include "document/history_folder.h"
#include "document/history_mirror.h"
#include "document/history_state.h"
#include "document/history_upkeep.h"
#include "platform/state_folder.h"
#include "state/session.h"

static StateFolder *app_folder;
static StateFolder *own_folder;
static StateLock *own_lock;
static char own_name[HISTORY_NAME_SIZE];
static char open_failure[STATE_PATH_SIZE + 128];

static int write_problem_told;
// Counts the folders opened and closed, so that what was kept in an earlier
// one is not taken for kept in this one.
static unsigned folder_generation;

StateFolder *own_history_folder(void) {
    return own_folder;
}

unsigned own_history_generation(void) {
    return folder_generation;
}

StateFolder *history_app_folder(void) {
    return app_folder;
}

const char *own_history_name(void) {
    return own_name;
}

const char *history_folder(void) {
    return own_folder ? state_folder_path(own_folder) : "";
}

const char *undo_slot_file(int slot) {
    static char path[STATE_PATH_SIZE + 64];
    char name[32];
    slot_file_name(slot, name, sizeof(name));
    snprintf(path, sizeof(path), "%s/%s", history_folder(), name);
    return path;
}

void tell_history_write_problem(const char *reason) {
    if (write_problem_told)
        return;
    write_problem_told = 1;
    set_history_notice("Could not write the undo history:", reason,
                       "Undo may not reach every change.");
}

int open_history(void) {
    if (own_folder)
        return 1;
    folder_generation++;
    write_problem_told = 0;
    char notice[STATE_PATH_SIZE + 64];
    if (!app_folder)
        app_folder =
            open_history_app_folder(notice, sizeof(notice), open_failure, sizeof(open_failure));
    if (app_folder && make_history_folder(app_folder, own_name, sizeof(own_name), &own_folder,
                                          &own_lock, open_failure, sizeof(open_failure))) {
        if (notice[0])
            set_history_notice("The usual undo history folder is not safe:", notice,
                               "The history is kept in another folder.");
        open_failure[0] = 0;
        return 1;
    }
    own_name[0] = 0;
    set_history_notice("The undo history is off:", open_failure,
                       "Undo and recovery after a crash are off.");
    // Told now, not again at the first edit.
    write_problem_told = 1;
    return 0;
}

// This editor no longer uses its folder, whatever became of it.
static void forget_own_folder(void) {
    close_state_folder(app_folder);
    app_folder = NULL;
    own_folder = NULL;
    own_lock = NULL;
    own_name[0] = 0;
    forget_mirror();
    folder_generation++;
    // Nobody is left to tell.
    clear_history_notices();
}

void delete_history_files(void) {
    if (!own_folder)
        return;
    remove_history_folder(app_folder, own_name, own_folder, own_lock);
    forget_own_folder();
}

void leave_history_folder(void) {
    if (!own_folder)
        return;
    unlock_state_file(own_lock);
    close_state_folder(own_folder);
    forget_own_folder();
}

void forget_slot(int slot) {
    if (own_folder)
        remove_history_slot(own_folder, slot);
    forget_mirror_of(slot);
}

int keep_document(char *reason, size_t reason_size) {
    if (mirror_matches(session.undo_top, session.avatar))
        return 1;
    if (!own_folder) {
        snprintf(reason, reason_size, "%s",
                 open_failure[0] ? open_failure : "The history folder is not open.");
        return 0;
    }
    // The state file names the slot first. Should it fail (told), the slot
    // is written all the same: Undo needs it.
    keep_state_file();
    if (!write_history_slot(own_folder, session.undo_top, session.avatar, session.game_palette,
                            reason, reason_size))
        return 0;
    set_mirror(session.undo_top, session.avatar);
    write_problem_told = 0;
    return 1;
}

Avatar *read_own_slot(int slot) {
    if (!own_folder)
        return NULL;
    Avatar *a = read_history_slot(own_folder, slot);
    if (a && !frame_pixels_fit(a)) {
        destroy_avatar(a);
        return NULL;
    }
    return a;
}

void document_read_from_slot(int slot) {
    set_mirror(slot, session.avatar);
}
