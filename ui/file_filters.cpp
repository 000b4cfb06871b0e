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
    if (strlen(extensions) >= FILTER_TEXT_SIZE || strlen(description) >= FILTER_TEXT_SIZE)
        return 0;
    FileFilter *entry = &list->entries[list->count];
    strcpy(entry->extensions, extensions);
    strcpy(entry->description, description);
    if (make_default)
        list->default_index = list->count;
    list->count++;
    return 1;
}
