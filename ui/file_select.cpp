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
#include "ui/path_field.h"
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

const char *select_file_in_window(int save_mode, const char *start_path, const char *title,
                                  const FileFilterList *filters) {
    (void)save_mode;
    if (start_path)
        ustrzcpy(selected_path, sizeof(selected_path), start_path);
    char extensions[EXTENSION_TEXT_SIZE];
    build_extension_text(filters, extensions, sizeof(extensions));
    start_path_field(gui_edit_proc);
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
