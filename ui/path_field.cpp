#include "ui/path_field.h"

#include <allegro.h>
#include <string.h>

#include "document/path_limit.h"

// The path field as the user last left it by typing or clicking in it. Any
// other text there (the start path, a file clicked in the list) was put
// there by the selector, and a name in it is replaced, not added to, by the
// first character typed: otherwise typing "planet.pcx" over "face.pcx" would
// ask for "face.pcxplanet.pcx".
static char user_text[PATH_SIZE];
// The field's own procedure, under this one.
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

void start_path_field(int (*edit_proc)(int msg, DIALOG *d, int c)) {
    user_text[0] = 0;
    edit_proc_outside = edit_proc;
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
