/*
 * Opens this editor's history folder and lets it go again, keeping the handles, the name and the
 * lock in the shared History record. Whether f.own is set decides everything: open_history returns
 * at once when it is, and both ways of ending do nothing when it is not. Each ending first
 * releases the lock and the editor's folder, then calls forget_own_folder, which closes the app
 * folder and clears the record.
 */
#include "document/history_own_folder.h"

#include <stdio.h>

#include "document/history_notices.h"
#include "document/history_record.h"
#include "platform/state_folder.h"

const char *history_folder(void) {
    const OwnFolder &f = the_history().folder;
    return f.own ? state_folder_path(f.own) : "";
}

// The path lasts only until the next call, which reuses the buffer.
const char *undo_slot_file(int slot) {
    static char path[PATH_SIZE + 64];
    char name[32];
    slot_file_name(slot, name, sizeof(name));
    snprintf(path, sizeof(path), "%s/%s", history_folder(), name);
    return path;
}

int open_history(void) {
    History &h = the_history();
    OwnFolder &f = h.folder;
    if (f.own)
        return 1;
    // What was kept in an earlier folder says nothing about the new one, which starts without slot
    // or state files.
    forget_kept_files(&h);
    f.write_problem_told = 0;
    char notice[PATH_SIZE + 64];
    if (!f.app)
        f.app =
            open_history_app_folder(notice, sizeof(notice), f.open_failure, sizeof(f.open_failure));
    if (f.app && make_history_folder(f.app, f.name, sizeof(f.name), &f.own, &f.lock, f.open_failure,
                                     sizeof(f.open_failure))) {
        if (notice[0])
            set_history_notice("The usual undo history folder is not safe:", notice,
                               "The history is kept in another folder.");
        f.open_failure[0] = 0;
        return 1;
    }
    f.name[0] = 0;
    set_history_notice("The undo history is off:", f.open_failure,
                       "Undo and recovery after a crash are off.");
    // Told now, not again at the first edit.
    f.write_problem_told = 1;
    return 0;
}

// This editor no longer uses its folder, whatever became of it.
static void forget_own_folder(History *h) {
    OwnFolder &f = h->folder;
    close_state_folder(f.app);
    f.app = NULL;
    f.own = NULL;
    f.lock = NULL;
    f.name[0] = 0;
    forget_kept_files(h);
    // Nobody is left to tell.
    clear_history_notices();
}

void delete_history_files(void) {
    History &h = the_history();
    OwnFolder &f = h.folder;
    if (!f.own)
        return;
    // The app folder must still be open here, since the editor's folder is removed through it.
    remove_history_folder(f.app, f.name, f.own, f.lock);
    forget_own_folder(&h);
}

void leave_history_folder(void) {
    History &h = the_history();
    OwnFolder &f = h.folder;
    if (!f.own)
        return;
    unlock_state_file(f.lock);
    close_state_folder(f.own);
    forget_own_folder(&h);
}
