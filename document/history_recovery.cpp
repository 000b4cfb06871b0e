#include "document/history_recovery.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "document/avatar.h"
#include "document/document.h"
#include "document/file_stamp.h"
#include "document/history.h"
#include "document/history_record.h"
#include "document/history_tick_writes.h"
#include "document/history_writes.h"
#include "document/window_title.h"
#include "platform/state_folder.h"
#include "state/owned.h"

namespace {

struct Contents {
    int has_state = 0;
    int has_lock = 0;
    std::vector<int> slots;
};

void note_entry(const char *name, int is_folder, void *param) {
    Contents *c = (Contents *)param;
    if (is_folder)
        return;
    if (strcmp(name, HISTORY_STATE_FILE) == 0)
        c->has_state = 1;
    else if (strcmp(name, HISTORY_LOCK_FILE) == 0)
        c->has_lock = 1;
    else if (slot_of_file_name(name) >= 0)
        c->slots.push_back(slot_of_file_name(name));
}

void note_editor_folder(const char *name, int is_folder, void *param) {
    if (is_folder && strncmp(name, HISTORY_FOLDER_PREFIX, strlen(HISTORY_FOLDER_PREFIX)) == 0)
        ((std::vector<std::string> *)param)->push_back(name);
}

std::vector<std::string> other_editor_folders(StateFolder *app) {
    std::vector<std::string> names;
    list_state_folder(app, note_editor_folder, &names);
    std::sort(names.begin(), names.end());
    names.erase(std::remove(names.begin(), names.end(), std::string(the_history().folder.name)),
                names.end());
    return names;
}

long long slot_time(StateFolder *folder, int slot) {
    char name[32];
    slot_file_name(slot, name, sizeof(name));
    return state_entry_time(folder, name);
}

// Slots from the oldest written to the newest.
std::vector<int> by_time(StateFolder *folder, const std::vector<int> &slots) {
    std::vector<std::pair<long long, int>> timed;
    for (int slot : slots)
        timed.push_back({slot_time(folder, slot), slot});
    std::sort(timed.begin(), timed.end());
    std::vector<int> sorted;
    for (const auto &entry : timed)
        sorted.push_back(entry.second);
    return sorted;
}

// The chain of a history whose state file is damaged or gone: its slot
// files from the oldest change to the newest.
void rebuild_state(StateFolder *folder, const Contents &contents, RecoveryState *state) {
    state->length = 0;
    for (int slot : by_time(folder, contents.slots))
        state->chain[state->length++] = slot;
    state->current = state->length - 1;
    state->change_count = 1;
    state->modified = 1;
    state->stamp = FileStamp{0, 0, 0, 0};
    state->path[0] = 0;
}

// Slots written after the state file, oldest first, when one of them is not
// the slot it names as shown (which is written after it). Only an editor
// whose state file fell behind its slots leaves such a folder; those slots
// hold the steps that followed.
std::vector<int> slots_past_state(StateFolder *folder, const Contents &contents,
                                  const RecoveryState &state) {
    long long state_time = state_entry_time(folder, HISTORY_STATE_FILE);
    std::vector<int> newer;
    int others = 0;
    for (int slot : contents.slots) {
        if (slot_time(folder, slot) <= state_time)
            continue;
        newer.push_back(slot);
        others += slot != state.chain[state.current];
    }
    return others ? by_time(folder, newer) : std::vector<int>();
}

// Puts the steps written after the state file after the state it names as
// shown, the newest shown; the steps it could redo are gone with them.
void catch_up(RecoveryState *state, const std::vector<int> &newer) {
    int kept = 0;
    for (int p = 0; p <= state->current; p++)
        if (std::find(newer.begin(), newer.end(), state->chain[p]) == newer.end())
            state->chain[kept++] = state->chain[p];
    for (int slot : newer)
        state->chain[kept++] = slot;
    state->change_count += kept - 1 - state->current;
    state->length = kept;
    state->current = kept - 1;
    state->modified = 1;
}

// The newest picture that can be read: the one on screen, else the undo
// steps before it, else the redo steps after it. The newest are lost when a
// newer picture was damaged; a missing one on screen is only the step in
// progress, which the state file names before its picture is written.
void pick_picture(LeftHistory *left) {
    const RecoveryState &s = left->state;
    left->picture = NULL;
    std::vector<int> order;
    for (int p = s.current; p >= 0; p--)
        order.push_back(p);
    for (int p = s.current + 1; p < s.length; p++)
        order.push_back(p);
    for (int p : order) {
        Avatar *a = read_history_slot(left->folder, s.chain[p]);
        if (a && frame_pixels_fit(a)) {
            left->picture = a;
            left->offered = p;
            int in_progress = p == s.current - 1 && slot_time(left->folder, s.chain[s.current]) < 0;
            left->newer_lost = p != s.current && !in_progress;
            return;
        }
        destroy_avatar(a);
    }
}

// Looks at one editor's folder. 1 when it holds something to offer.
int look_at(StateFolder *app, const std::string &name, LeftHistory *left) {
    char reason[STATE_PATH_SIZE + 64];
    StateFolder *folder = open_state_subfolder(app, name.c_str(), reason, sizeof(reason));
    if (!folder)
        return 0;
    Contents contents;
    list_state_folder(folder, note_entry, &contents);
    int empty = !contents.has_state && contents.slots.empty();
    // Made a moment ago and not locked yet, perhaps: its editor's own.
    if (empty && state_entry_age(app, name.c_str()) < YOUNG_FOLDER_SECONDS) {
        close_state_folder(folder);
        return 0;
    }
    // The lock is free only when its editor is gone; a running one holds it.
    StateLock *lock = lock_state_file(folder, HISTORY_LOCK_FILE, !contents.has_lock);
    if (!lock) {
        close_state_folder(folder);
        return 0;
    }
    RecoveryState &state = left->state;
    int state_read = contents.has_state && read_recovery_state(folder, &state);
    std::vector<int> newer;
    if (state_read)
        newer = slots_past_state(folder, contents, state);
    // Nothing unsaved: the work is in its file, or there is none. Steps that
    // Redo could bring back, or slots newer than the state file, are asked
    // about all the same.
    if (empty ||
        (state_read && !state.modified && state.current == state.length - 1 && newer.empty())) {
        remove_history_folder(app, name.c_str(), folder, lock);
        return 0;
    }
    if (!state_read)
        rebuild_state(folder, contents, &state);
    else if (!newer.empty())
        catch_up(&state, newer);
    snprintf(left->name, sizeof(left->name), "%s", name.c_str());
    left->folder = folder;
    left->lock = lock;
    pick_picture(left);
    left->file_changed = left->picture && left->state.path[0] &&
                         file_changed_since(left->state.path, &left->state.stamp);
    return 1;
}

} // namespace

int find_left_history(LeftHistory *found) {
    History &h = the_history();
    StateFolder *app = h.folder.app;
    if (!app)
        return 0;
    for (const std::string &name : other_editor_folders(app)) {
        std::string whole = std::string(state_folder_path(app)) + "/" + name;
        // Each is offered once in a run.
        if (!h.looked_at.insert(whole).second)
            continue;
        if (look_at(app, name, found))
            return 1;
    }
    return 0;
}

void discard_left_history(LeftHistory *left) {
    destroy_avatar(left->picture);
    left->picture = NULL;
    remove_history_folder(the_history().folder.app, left->name, left->folder, left->lock);
    left->folder = NULL;
    left->lock = NULL;
}

void release_left_history(LeftHistory *left) {
    destroy_avatar(left->picture);
    left->picture = NULL;
    unlock_state_file(left->lock);
    close_state_folder(left->folder);
    left->folder = NULL;
    left->lock = NULL;
}

// Copies the steps that can be read into this editor's folder, in order.
// The new chain and the position of the offered picture in it.
static int take_over_steps(LeftHistory *left, int *chain, int *current) {
    StateFolder *own = the_history().folder.own;
    const RecoveryState &s = left->state;
    int length = 0;
    *current = -1;
    for (int p = 0; p < s.length; p++) {
        char name[32];
        slot_file_name(s.chain[p], name, sizeof(name));
        unsigned char *data = NULL;
        size_t size = 0;
        if (!read_state_file(left->folder, name, SLOT_FILE_MAX, &data, &size))
            continue;
        OwnedBytes owned(data);
        Avatar *a = avatar_from_bytes(data, size, NULL, NULL, 0);
        int readable = a && frame_pixels_fit(a);
        destroy_avatar(a);
        slot_file_name(length, name, sizeof(name));
        int copied = readable && own && write_state_file(own, name, data, size);
        if (!copied) {
            if (p == left->offered)
                return 0;
            continue;
        }
        if (p == left->offered)
            *current = length;
        chain[length] = length;
        length++;
    }
    return *current >= 0 ? length : 0;
}

void recover_left_history(LeftHistory *left) {
    destroy_avatar(the_document().avatar);
    the_document().avatar = left->picture;
    left->picture = NULL;
    reset_history();
    const RecoveryState &s = left->state;
    int chain[HISTORY_SLOTS], current = 0;
    int length = take_over_steps(left, chain, &current);
    // The steps after a lost newest picture are its redo steps; the count of
    // unsaved changes goes back with them.
    int changes = s.change_count - (s.current - left->offered);
    if (changes == 0)
        changes = 1;
    History &h = the_history();
    if (length) {
        put_chain(&h, chain, length, current, changes);
        document_read_from_slot(slot_on_screen(&h));
    } else {
        h.chain.change_count = changes;
    }
    snprintf(the_document().path, sizeof(the_document().path), "%s", s.path);
    the_document().stamp = s.stamp;
    the_document().converted = 0;
    update_window_title();
    // The left folder goes only once this editor keeps the picture itself.
    keep_recoverable_now();
    if (length && history_state_kept())
        discard_left_history(left);
    else
        release_left_history(left);
}

int open_in_other_editor(const char *path) {
    StateFolder *app = the_history().folder.app;
    if (!app || !path[0])
        return 0;
    static RecoveryState state;
    for (const std::string &name : other_editor_folders(app)) {
        char reason[STATE_PATH_SIZE + 64];
        StateFolder *folder = open_state_subfolder(app, name.c_str(), reason, sizeof(reason));
        if (!folder)
            continue;
        // Running: its lock is held.
        StateLock *lock = lock_state_file(folder, HISTORY_LOCK_FILE, 0);
        int running = !lock;
        unlock_state_file(lock);
        int same = running && read_recovery_state(folder, &state) && strcmp(state.path, path) == 0;
        close_state_folder(folder);
        if (same)
            return 1;
    }
    return 0;
}
