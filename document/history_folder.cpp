#include "document/history_folder.h"

#include <allegro.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "document/history.h"
#include "platform/file_lock.h"
#include "platform/file_open.h"
#include "platform/state_folder.h"

#define APP_FOLDER "zarvo-avatar-editor"
#define EDITOR_PREFIX "editor-"
#define LOCK_FILE "ae.lock"
#define STATE_FILE "ae.state"
#define STATE_HEADER "zarvo avatar history 1\n"

// A folder without a state file younger than this may be an editor's that
// has made it but not locked it yet.
enum { YOUNG_FOLDER_SECONDS = 60, STATE_FILE_MAX = PATH_SIZE + 256 };

// "<folder>/<name>"; a path too long for out is cut, and then names no file
// of ours.
static void join(char *out, size_t size, const char *folder, const char *name) {
    size_t n = strlen(folder);
    if (n + 1 + strlen(name) >= size) {
        out[0] = 0;
        return;
    }
    memcpy(out, folder, n);
    out[n] = '/';
    strcpy(out + n + 1, name);
}

void history_slot_path(const char *folder, int slot, char *out, size_t size) {
    snprintf(out, size, "%s/ae.undo%d", folder, slot);
}

// "<user state folder>/zarvo-avatar-editor", made when missing.
static int app_folder(char *out, size_t size, char *reason, size_t reason_size) {
    char base[HISTORY_PATH_SIZE];
    if (!user_state_folder(base, sizeof(base))) {
        snprintf(reason, reason_size, "%s", base);
        return 0;
    }
    join(out, size, base, APP_FOLDER);
    if (!make_private_folder(out)) {
        snprintf(reason, reason_size, "%s: %s", out, strerror(errno));
        return 0;
    }
    return 1;
}

int make_history_folder(char *out, size_t size, FileLock **lock, char *reason, size_t reason_size) {
    char app[HISTORY_PATH_SIZE];
    if (!app_folder(app, sizeof(app), reason, reason_size))
        return 0;
    if (!make_unique_folder(app, EDITOR_PREFIX, out, size)) {
        snprintf(reason, reason_size, "%s: %s", app, strerror(errno));
        return 0;
    }
    char lock_path[HISTORY_PATH_SIZE + 16];
    join(lock_path, sizeof(lock_path), out, LOCK_FILE);
    *lock = lock_file(lock_path);
    if (!*lock) {
        snprintf(reason, reason_size, "%s: %s", lock_path, strerror(errno));
        remove_empty_folder(out);
        return 0;
    }
    return 1;
}

static int delete_one(const char *filename, int, void *) {
    delete_file(filename);
    return 0;
}

void remove_history_folder(const char *folder, FileLock *lock) {
    char pattern[HISTORY_PATH_SIZE + 16];
    char lock_path[HISTORY_PATH_SIZE + 16];
    join(lock_path, sizeof(lock_path), folder, LOCK_FILE);
    // Every slot file, the state file and what a write cut short left behind.
    join(pattern, sizeof(pattern), folder, "ae.*");
    for_each_file_ex(pattern, 0, FA_DIREC, delete_one, NULL);
    unlock_file(lock);
    delete_file(lock_path);
    remove_empty_folder(folder);
}

int write_recovery_state(const char *folder, const RecoveryState *state) {
    char path[HISTORY_PATH_SIZE + 16], temp[HISTORY_PATH_SIZE + 16];
    join(path, sizeof(path), folder, STATE_FILE);
    join(temp, sizeof(temp), folder, STATE_FILE ".new");
    FILE *f = open_file(temp, "wb");
    if (!f)
        return 0;
    int ok = fprintf(f, STATE_HEADER "slot %d\nmodified %d\n", state->slot, state->modified) > 0;
    ok = ok && fputs(state->path, f) >= 0;
    ok = fclose(f) == 0 && ok;
    // The rename replaces the old state file whole, or not at all.
    ok = ok && rename_file(temp, path);
    if (!ok)
        delete_file(temp);
    return ok;
}

// Reads a state file as write_recovery_state writes it; anything else is
// refused. 1 with the slot, the mark and the path.
static int read_recovery_state(const char *folder, LeftHistory *left, int *modified) {
    char path[HISTORY_PATH_SIZE + 16];
    join(path, sizeof(path), folder, STATE_FILE);
    FILE *f = open_file(path, "rb");
    if (!f)
        return 0;
    static char text[STATE_FILE_MAX + 1];
    size_t n = fread(text, 1, STATE_FILE_MAX + 1, f);
    fclose(f);
    if (n > STATE_FILE_MAX || memchr(text, 0, n))
        return 0;
    text[n] = 0;
    size_t header = strlen(STATE_HEADER);
    if (strncmp(text, STATE_HEADER, header) != 0)
        return 0;
    int slot = -1, mark = -1, used = 0;
    if (sscanf(text + header, "slot %d\nmodified %d\n%n", &slot, &mark, &used) != 2 || !used)
        return 0;
    const char *name = text + header + used;
    if (slot < 0 || slot >= HISTORY_SLOTS || (mark != 0 && mark != 1) || strlen(name) >= PATH_SIZE)
        return 0;
    left->slot = slot;
    snprintf(left->path, sizeof(left->path), "%s", name);
    *modified = mark;
    return 1;
}

struct Search {
    const char *own;
    LeftHistory *found;
    int done;
};

static int look_at_folder(const char *filename, int, void *param) {
    Search *search = (Search *)param;
    if (search->done || strcmp(filename, search->own) == 0)
        return 0;
    char lock_path[HISTORY_PATH_SIZE + 16];
    join(lock_path, sizeof(lock_path), filename, LOCK_FILE);
    if (!exists(lock_path)) {
        // Made but never locked, or being made right now.
        if (time(NULL) - file_time(filename) > YOUNG_FOLDER_SECONDS)
            remove_history_folder(filename, NULL);
        return 0;
    }
    // The lock is free only when its editor is gone; a running one holds it.
    FileLock *lock = lock_file(lock_path);
    if (!lock)
        return 0;
    LeftHistory *left = search->found;
    int modified = 0;
    char slot_path[HISTORY_PATH_SIZE + 16];
    if (read_recovery_state(filename, left, &modified) && modified) {
        history_slot_path(filename, left->slot, slot_path, sizeof(slot_path));
        if (exists(slot_path)) {
            snprintf(left->folder, sizeof(left->folder), "%s", filename);
            left->lock = lock;
            search->done = 1;
            return 0;
        }
    }
    remove_history_folder(filename, lock);
    return 0;
}

int find_left_history(const char *own, LeftHistory *found) {
    char app[HISTORY_PATH_SIZE], reason[256];
    if (!app_folder(app, sizeof(app), reason, sizeof(reason)))
        return 0;
    char pattern[HISTORY_PATH_SIZE + 16];
    join(pattern, sizeof(pattern), app, EDITOR_PREFIX "*");
    Search search = {own, found, 0};
    for_each_file_ex(pattern, FA_DIREC, 0, look_at_folder, &search);
    return search.done;
}

void discard_left_history(LeftHistory *left) {
    remove_history_folder(left->folder, left->lock);
    left->lock = NULL;
}

void release_left_history(LeftHistory *left) {
    unlock_file(left->lock);
    left->lock = NULL;
}
