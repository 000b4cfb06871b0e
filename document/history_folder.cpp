/*
 * Makes, reads and deletes the files of the undo history on disk through the folder handles of
 * platform/state_folder.h. A caller opens the app folder first, then makes a locked editor folder
 * in it, and hands that folder to the slot and state file functions. Names run both ways:
 * slot_file_name builds what slot_of_file_name parses, and deletion relies on that parser to leave
 * foreign files alone. The open folder and its lock are not remembered here: the caller holds both
 * until remove_history_folder takes them.
 */
#include "document/history_folder.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "document/avatar.h"
#include "document/history.h"
#include "document/history_state_file.h"
#include "platform/error_text.h"
#include "platform/state_folder.h"
#include "state/owned.h"

static const long STATE_FILE_MAX = PATH_SIZE + 4096;

StateFolder *open_history_app_folder(char *notice, size_t notice_size, char *reason,
                                     size_t reason_size) {
    static char places[STATE_PLACES_MAX][STATE_PATH_SIZE];
    notice[0] = 0;
    int count = user_state_places(places, STATE_PLACES_MAX);
    // With no place to try, places[0] carries the reason instead of a path.
    if (!count) {
        snprintf(reason, reason_size, "%s", places[0]);
        return NULL;
    }
    for (int i = 0; i < count; i++) {
        char why[STATE_PATH_SIZE + 64];
        StateFolder *app = open_state_folder(places[i], HISTORY_APP_FOLDER, why, sizeof(why));
        if (app)
            return app;
        // The first refusal is the one worth telling: the place the user
        // would look for the history in.
        if (!notice[0])
            snprintf(notice, notice_size, "%s", why);
        snprintf(reason, reason_size, "%s", why);
    }
    // Every place was refused, so reason alone tells it; notice is for a later place that did
    // open.
    notice[0] = 0;
    return NULL;
}

int make_history_folder(StateFolder *app, char *name, size_t name_size, StateFolder **folder,
                        StateLock **lock, char *reason, size_t reason_size) {
    // A folder whose lock another holder took between its making and ours
    // is left for a new one.
    for (int attempt = 0; attempt < 5; attempt++) {
        if (!make_state_subfolder(app, HISTORY_FOLDER_PREFIX, name, name_size)) {
            snprintf(reason, reason_size, "%s: %s", state_folder_path(app), error_text(errno));
            return 0;
        }
        *folder = open_state_subfolder(app, name, reason, reason_size);
        if (!*folder)
            return 0;
        *lock = lock_state_file(*folder, HISTORY_LOCK_FILE, 1);
        if (*lock)
            return 1;
        snprintf(reason, reason_size, "%s/%s: %s", state_folder_path(*folder), HISTORY_LOCK_FILE,
                 error_text(errno));
        // The folder on disk stays, as whoever holds its lock now owns it. The reason is already
        // filled in, before closing could change errno; after the fifth attempt it is what the
        // caller gets.
        close_state_folder(*folder);
        *folder = NULL;
    }
    return 0;
}

void slot_file_name(int slot, char *out, size_t size) {
    snprintf(out, size, "ae.undo%d", slot);
}

// Accepts only the spelling that slot_file_name gives: "ae.undo7" is 7, while "ae.undo",
// "ae.undo07" and "ae.undo7x" are -1.
int slot_of_file_name(const char *name) {
    if (strncmp(name, "ae.undo", 7) != 0)
        return -1;
    const char *digits = name + 7;
    int slot = 0;
    if (!digits[0] || (digits[0] == '0' && digits[1]))
        return -1;
    for (const char *d = digits; *d; d++) {
        // Testing slot before each multiplication keeps a long run of digits from overflowing it:
        // slot is at most 100 when multiplied, so at most 1009 afterwards, and the check after the
        // loop turns 101 to 1009 into -1.
        if (*d < '0' || *d > '9' || slot >= HISTORY_SLOTS)
            return -1;
        slot = slot * 10 + (*d - '0');
    }
    return slot < HISTORY_SLOTS ? slot : -1;
}

// Whether name is one the history writes: a slot file, the state file, or
// the temporary name either is written under.
static int our_file_name(const char *name) {
    std::string n = name;
    // Only one suffix comes off: "ae.undo3.new" is ours, "ae.undo3.new.new" is not. The lock file
    // does not match here, because remove_history_folder deletes it separately, after the others.
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".new") == 0)
        n.resize(n.size() - 4);
    return n == HISTORY_STATE_FILE || slot_of_file_name(n.c_str()) >= 0;
}

static void note_our_file(const char *name, int is_folder, void *param) {
    if (!is_folder && our_file_name(name))
        ((std::vector<std::string> *)param)->push_back(name);
}

void remove_history_folder(StateFolder *app, const char *name, StateFolder *folder,
                           StateLock *lock) {
    if (folder) {
        std::vector<std::string> ours;
        // The names are collected first, so that no file is deleted while the folder is still
        // being listed.
        list_state_folder(folder, note_our_file, &ours);
        for (const std::string &file : ours)
            remove_state_file(folder, file.c_str());
        // The lock is held until the slot and state files are gone. Its own file has to go too, or
        // the folder would not be empty for remove_state_subfolder.
        unlock_state_file(lock);
        remove_state_file(folder, HISTORY_LOCK_FILE);
        close_state_folder(folder);
    } else {
        unlock_state_file(lock);
    }
    remove_state_subfolder(app, name);
}

int write_history_slot(StateFolder *folder, int slot, const Avatar *avatar, const RGB *palette,
                       char *reason, size_t reason_size) {
    unsigned char *data;
    size_t size;
    if (!encode_avatar_file(avatar, palette, &data, &size)) {
        snprintf(reason, reason_size, "%s", error_text(ENOMEM));
        return 0;
    }
    // Takes over the encoded bytes, so they are freed whether or not the write succeeds.
    OwnedBytes owned(data);
    char name[32];
    slot_file_name(slot, name, sizeof(name));
    int ok = write_state_file(folder, name, data, size);
    if (!ok)
        snprintf(reason, reason_size, "%s", error_text(errno));
    return ok;
}

Avatar *read_history_slot(StateFolder *folder, int slot) {
    char name[32];
    slot_file_name(slot, name, sizeof(name));
    unsigned char *data;
    size_t size;
    if (!read_state_file(folder, name, SLOT_FILE_MAX, &data, &size))
        return NULL;
    OwnedBytes owned(data);
    return avatar_from_bytes(data, size, NULL, NULL, 0);
}

void remove_history_slot(StateFolder *folder, int slot) {
    char name[32];
    slot_file_name(slot, name, sizeof(name));
    remove_state_file(folder, name);
}

int write_recovery_state(StateFolder *folder, const RecoveryState *state) {
    std::string text = recovery_state_text(*state);
    return write_state_file(folder, HISTORY_STATE_FILE, text.data(), text.size());
}

int read_recovery_state(StateFolder *folder, RecoveryState *state) {
    unsigned char *data;
    size_t size;
    if (!read_state_file(folder, HISTORY_STATE_FILE, STATE_FILE_MAX, &data, &size))
        return 0;
    OwnedBytes owned(data);
    return parse_recovery_state(data, size, state);
}
