// File-type filters offered by the open and save dialogs.
#pragma once

enum { FILTER_CAPACITY = 32, FILTER_TEXT_SIZE = 256, DIALOG_FILTER_TEXT_SIZE = 1024 };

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

// The system dialog's filter text: for each entry its description, a zero
// byte, its pattern ("*." before each extension: "*.pcx;*.bmp"), a zero byte;
// one more zero byte ends it. With no list, or an empty one, a single zero
// byte. With all_files, "All files (*.*)" comes last, for a dialog that
// opens a file of a type the name does not tell. The bytes used, or 0 and the
// empty text when it does not fit in size.
int build_dialog_filter_text(const FileFilterList *filters, int all_files, char *text, int size);

// The first extension of the first entry ("pcx" of "pcx;bmp"), empty with no
// entry; cut to fit size.
void first_extension(const FileFilterList *filters, char *extension, int size);

// The two lists the selectors offer, made at start-up: avatar files, and
// every picture the editor reads.
struct EditorFilters {
    FileFilterList *avatars;
    FileFilterList *pictures;
};
EditorFilters &editor_filters(void);
