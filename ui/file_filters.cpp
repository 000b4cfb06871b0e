/*
 * Keeps bounded lists of file types and turns them into what a file dialog needs: a zero-separated
 * filter text and a default extension. Lists are filled entry by entry, and the two text builders
 * only read them. The shared pair of lists starts as null pointers, which both builders take as
 * empty lists.
 */
#include "ui/file_filters.h"

#include <stdlib.h>
#include <string.h>

FileFilterList *create_filter_list(void) {
    return (FileFilterList *)calloc(1, sizeof(FileFilterList));
}

int add_filter(FileFilterList *list, const char *extensions, const char *description,
               int make_default) {
    if (list->count >= FILTER_CAPACITY)
        return 0;
    // The ending zero needs a byte too, so 255 characters is the longest text taken.
    if (strlen(extensions) >= FILTER_TEXT_SIZE || strlen(description) >= FILTER_TEXT_SIZE)
        return 0;
    FileFilter *entry = &list->entries[list->count];
    strcpy(entry->extensions, extensions);
    strcpy(entry->description, description);
    // Set before count rises, so it is the new entry's index; a later default replaces an earlier
    // one.
    if (make_default)
        list->default_index = list->count;
    list->count++;
    return 1;
}

int build_dialog_filter_text(const FileFilterList *filters, int all_files, char *text, int size) {
    int used = 0;
    // Appends n bytes; false once the text would not leave room for the end.
    auto put = [&](const char *bytes, int n) {
        // Keeps one byte free, which the final zero below takes unchecked.
        if (used + n >= size)
            return false;
        memcpy(text + used, bytes, (size_t)n);
        used += n;
        return true;
    };
    int count = filters ? filters->count : 0;
    for (int i = 0; i < count; i++) {
        const FileFilter &entry = filters->entries[i];
        bool fits = put(entry.description, (int)strlen(entry.description) + 1);
        const char *ext = entry.extensions;
        while (fits) {
            // "pcx;bmp" gives "pcx" (n = 3), then "bmp", whose ending zero stops the loop:
            // "*.pcx;*.bmp".
            size_t n = strcspn(ext, ";");
            fits = put("*.", 2) && put(ext, (int)n);
            if (!fits || !ext[n])
                break;
            fits = put(";", 1);
            ext += n + 1;
        }
        if (!fits || !put("", 1)) {
            // A cut list would offer a wrong file type.
            text[0] = 0;
            return 0;
        }
    }
    static const char ALL_FILES[] = "All files (*.*)\0*.*";
    // sizeof counts the inner and the ending zero, so both strings arrive closed.
    if (all_files && !put(ALL_FILES, (int)sizeof(ALL_FILES))) {
        text[0] = 0;
        return 0;
    }
    text[used++] = 0;
    return used;
}

void first_extension(const FileFilterList *filters, char *extension, int size) {
    extension[0] = 0;
    if (!filters || filters->count == 0 || size <= 0)
        return;
    size_t n = strcspn(filters->entries[0].extensions, ";");
    if (n >= (size_t)size)
        n = (size_t)size - 1;
    memcpy(extension, filters->entries[0].extensions, n);
    extension[n] = 0;
}

EditorFilters &editor_filters(void) {
    static EditorFilters filters;
    return filters;
}
