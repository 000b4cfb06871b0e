/*
 * Leaves paths as they are and shows start errors through Allegro.
 */
#include "platform/data_places.h"

#include <allegro.h>

int has_share_folders(void) {
    return 1;
}

void to_system_path_form(char *path) {
    (void)path;
}

void show_start_error(const char *text) {
    allegro_message("%s\n", text);
}
