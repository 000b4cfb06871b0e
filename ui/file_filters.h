// File-type filters offered by the open and save dialogs.
#pragma once

enum { FILTER_CAPACITY = 32, FILTER_TEXT_SIZE = 256 };

struct FileFilter {
    char extensions[FILTER_TEXT_SIZE]; // "pcx;bmp;tga;lbm": no dots, ';' between
    char description[FILTER_TEXT_SIZE];
};

struct FileFilterList {
    FileFilter entries[FILTER_CAPACITY];
    int count;
    int default_index;
};

// A new empty list, or none.
FileFilterList *create_filter_list(void);

// Appends an entry; 0 (and nothing written) when the list is full or a text
// does not fit its field.
int add_filter(FileFilterList *list, const char *extensions, const char *description,
               int make_default);
