// The system's own open and save dialogs, on systems that have them.
#pragma once

#include <stddef.h>

enum NativeDialogResult {
    NATIVE_DIALOG_NONE = -1,     // this system has no dialog of its own
    NATIVE_DIALOG_CANCELLED = 0, // cancelled, failed, or the path does not fit
    NATIVE_DIALOG_CHOSEN = 1
};

struct NativeDialogRequest {
    int save_mode; // non-zero: save dialog, asking before a file is replaced
    // UTF-8, may be none: a folder (ending in a separator) to start in, or a
    // file whose folder the dialog starts in and whose name it proposes.
    const char *start_path;
    const char *title; // UTF-8
    // Pairs of a description and a pattern ("*.pcx;*.bmp"), each ending in a
    // zero byte, with one more zero byte after the last; may be none.
    const char *filter_text;
    // Save mode: the extension given to a name typed without one; may be none.
    const char *default_extension;
};

// Shows the dialog owned by the editor window. The open dialog returns only a
// file that exists. The chosen path goes into path as UTF-8; a path that
// needs more than path_size bytes is refused as if cancelled.
int native_file_dialog(const NativeDialogRequest *request, char *path, size_t path_size);
