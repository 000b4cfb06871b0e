#include "platform/file_dialog.h"

// X11 has no common dialog: the editor shows Allegro's file selector instead.
int native_file_dialog(const NativeDialogRequest *request, char *path, size_t path_size) {
    (void)request;
    (void)path;
    (void)path_size;
    return NATIVE_DIALOG_NONE;
}
