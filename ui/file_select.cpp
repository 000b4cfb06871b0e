#include "ui/file_select.h"

#include <allegro.h>
#include <errno.h>
#include <string.h>

#include "document/path_limit.h"
#include "platform/error_text.h"
#include "platform/file_dialog.h"
#include "platform/file_open.h"
#include "screen/layout.h"
#include "ui/file_selector.h"
#include "ui/prompts.h"

// Where the selector starts and what it returns; kept between calls so a
// dialog opened without a start path shows the last one again.
static char selected_path[PATH_SIZE];
// Set by each select_file: the system's save dialog asked before replacing.
static int asked_replace = 0;

int build_extension_text(const FileFilterList *filters, char *text, int size) {
    text[0] = 0;
    if (!filters)
        return 1;
    int used = 0;
    for (int i = 0; i < filters->count; i++) {
        const char *extensions = filters->entries[i].extensions;
        int len = (int)strlen(extensions);
        int separator = i > 0 ? 1 : 0;
        if (used + separator + len >= size) {
            // A cut list would offer a wrong file type.
            text[0] = 0;
            return 0;
        }
        if (separator)
            text[used++] = ';';
        memcpy(text + used, extensions, (size_t)len);
        used += len;
        text[used] = 0;
    }
    return 1;
}

// The selector cuts a path confirmed with Enter that does not fit its field;
// one that reaches the field's end may name some other file than the one
// typed.
static int may_be_cut(const char *path) {
    return ustrsize(path) > PATH_SIZE - 1 - uwidth_max(U_CURRENT);
}

// The path field as the user last left it by typing or clicking in it. Any
// other text there (the start path, a file clicked in the list) was put
// there by the selector, and a name in it is replaced, not added to, by the
// first character typed: otherwise typing "planet.pcx" over "face.pcx" would
// ask for "face.pcxplanet.pcx".
static char user_text[PATH_SIZE];
static int (*edit_proc_outside)(int, DIALOG *, int);

static void keep_user_text(const DIALOG *d) {
    ustrzcpy(user_text, sizeof(user_text), (const char *)d->dp);
}

static int is_path_separator(char c, int drive_letters) {
    return c == '/' || (drive_letters && c == '\\');
}

// The start of a full path that the n bytes of t end in, typed just after a
// separator; -1 for none.
static int restart_without_drives(const char *t, int n) {
    // "/" or "~".
    if (n >= 2 && (t[n - 1] == '/' || t[n - 1] == '~') && t[n - 2] == '/')
        return n - 1;
    return -1;
}

static int restart_with_drives(const char *t, int n) {
    auto sep = [&](int i) { return i >= 0 && is_path_separator(t[i], 1); };
    auto letter = [&](int i) {
        return i >= 0 && ((t[i] >= 'A' && t[i] <= 'Z') || (t[i] >= 'a' && t[i] <= 'z'));
    };
    // A drive letter with ":\".
    if (n >= 4 && sep(n - 1) && t[n - 2] == ':' && letter(n - 3) && sep(n - 4))
        return n - 3;
    // "\\", after the separator that ended a folder.
    if (n >= 3 && sep(n - 1) && sep(n - 2) && sep(n - 3))
        return n - 2;
    return -1;
}

int typed_path_restart(const char *text, int caret, int drive_letters) {
    const char *after = text + caret;
    if (caret < 1 || (*after && !is_path_separator(*after, drive_letters)))
        return -1;
    return drive_letters ? restart_with_drives(text, caret) : restart_without_drives(text, caret);
}

// A full path typed at the start of an empty word takes the field's place.
static void restart_typed_path(DIALOG *d) {
    char *text = (char *)d->dp;
    int caret = uoffset(text, d->d2);
    int start = typed_path_restart(text, caret, DEVICE_SEPARATOR != 0);
    if (start < 0)
        return;
    memmove(text, text + start, (size_t)(caret - start));
    text[caret - start] = 0;
    d->d2 = ustrlen(text);
    object_message(d, MSG_DRAW, 0);
}

int selector_edit_proc(int msg, DIALOG *d, int c) {
    char *text = (char *)d->dp;
    if (msg == MSG_UCHAR && c >= ' ' && !(d->flags & D_SELECTED) && ustrcmp(text, user_text) != 0) {
        char *name = get_filename(text);
        if (ugetc(name)) {
            usetc(name, 0);
            d->d2 = ustrlen(text);
        }
    }
    int result = edit_proc_outside ? edit_proc_outside(msg, d, c) : d_edit_proc(msg, d, c);
    if (msg == MSG_UCHAR && c >= ' ' && (result & D_USED_CHAR))
        restart_typed_path(d);
    if (msg == MSG_UCHAR || msg == MSG_CLICK || (msg == MSG_CHAR && (result & D_USED_CHAR)))
        keep_user_text(d);
    return result;
}

const char *select_file_in_window(int save_mode, const char *start_path, const char *title,
                                  const FileFilterList *filters) {
    (void)save_mode;
    if (start_path)
        ustrzcpy(selected_path, sizeof(selected_path), start_path);
    char extensions[EXTENSION_TEXT_SIZE];
    build_extension_text(filters, extensions, sizeof(extensions));
    user_text[0] = 0;
    edit_proc_outside = gui_edit_proc;
    int chosen = run_file_selector(title, selected_path, extensions, sizeof(selected_path),
                                   SELECTOR_W, SELECTOR_H);
    if (!chosen)
        return NULL;
    if (may_be_cut(selected_path))
        return NULL;
    return selected_path;
}

int selection_asked_replace(void) {
    return asked_replace;
}

const char *select_file(int save_mode, const char *start_path, const char *title,
                        const FileFilterList *filters) {
    // The system's own dialog where there is one; it asks before replacing a
    // file and returns only existing files to open.
    char filter_text[DIALOG_FILTER_TEXT_SIZE];
    char extension[FILTER_TEXT_SIZE];
    build_dialog_filter_text(filters, !save_mode, filter_text, sizeof(filter_text));
    first_extension(filters, extension, sizeof(extension));
    NativeDialogRequest request = {save_mode, start_path, title, filter_text, extension};
    int native = native_file_dialog(&request, selected_path, PATH_SIZE);
    asked_replace = save_mode && native == NATIVE_DIALOG_CHOSEN;
    if (native != NATIVE_DIALOG_NONE)
        return native == NATIVE_DIALOG_CHOSEN ? selected_path : NULL;

    const char *path = select_file_in_window(save_mode, start_path, title, filters);
    if (!path)
        return NULL;
    // A folder, or a path ending in a separator, names no file.
    FileInfo info;
    int found = look_up_file(path, &info);
    int error = errno;
    if (!ugetc(get_filename(path)) || (found && info.kind == FILE_KIND_FOLDER)) {
        tell_file_problem(save_mode ? "Could not save to:" : "Could not open:", path,
                          "It is a folder, not a file.");
        return NULL;
    }
    if (!save_mode && !found) {
        tell_file_problem("Could not open:", path,
                          error == ENOENT ? "The file does not exist." : error_text(error));
        return NULL;
    }
    // Whether to replace a file that is there is asked by the command, about
    // the file it will actually write.
    return path;
}
