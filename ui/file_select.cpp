#include "ui/file_select.h"

#include <allegro.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/file_dialog.h"
#include "ui/prompts.h"

// Where the selector starts and what it returns; kept between calls so a
// dialog opened without a start path shows the last one again.
static char selected_path[SELECTED_PATH_SIZE];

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

// The selector takes a path confirmed with Enter through a 1024-byte buffer
// and cuts what does not fit without saying so; a path that reaches that
// limit may name some other file than the one typed.
static int may_be_cut(const char *path) {
    return ustrsize(path) > SELECTED_PATH_MAX - uwidth_max(U_CURRENT);
}

const char *select_file_allegro(int save_mode, const char *start_path, const char *title,
                                const FileFilterList *filters) {
    (void)save_mode;
    if (start_path)
        ustrzcpy(selected_path, sizeof(selected_path), start_path);
    char extensions[EXTENSION_TEXT_SIZE];
    build_extension_text(filters, extensions, sizeof(extensions));
    // Allegro's OK is TRUE, which is -1.
    if (!file_select_ex(title, selected_path, extensions, sizeof(selected_path), SELECTOR_W,
                        SELECTOR_H))
        return NULL;
    if (may_be_cut(selected_path))
        return NULL;
    return selected_path;
}

const char *select_file(int save_mode, const char *start_path, const char *title,
                        const FileFilterList *filters) {
    // The system's own dialog where there is one; it asks before replacing a
    // file and returns only existing files to open.
    char filter_text[DIALOG_FILTER_TEXT_SIZE];
    char extension[FILTER_TEXT_SIZE];
    build_dialog_filter_text(filters, filter_text, sizeof(filter_text));
    first_extension(filters, extension, sizeof(extension));
    NativeDialogRequest request = {save_mode, start_path, title, filter_text, extension};
    int native = native_file_dialog(&request, selected_path, SELECTED_PATH_MAX + 1);
    if (native != NATIVE_DIALOG_NONE)
        return native == NATIVE_DIALOG_CHOSEN ? selected_path : NULL;

    const char *path = select_file_allegro(save_mode, start_path, title, filters);
    if (!path)
        return NULL;
    struct stat st;
    int found = stat(path, &st) == 0;
    if (!save_mode)
        return found && !S_ISDIR(st.st_mode) ? path : NULL;
    // A folder, or a path ending in a separator, names no file to write.
    if (!ugetc(get_filename(path)) || (found && S_ISDIR(st.st_mode)))
        return NULL;
    if (found && !ask_replace_file(path))
        return NULL;
    return path;
}
