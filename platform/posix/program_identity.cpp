#include "platform/program_identity.h"

// One program with the window and the batch forms, under its installed name.
const char *program_name(void) {
    return "zarvo-avatar-editor";
}

int program_has_no_window(void) {
    return 0;
}

const char *window_program_file(void) {
    return "zarvo-avatar-editor";
}
