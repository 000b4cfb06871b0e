#include "editing/selection.h"

#include <allegro.h>

#include "app/session.h"

void selection_tool_tick(void) {}

void selection_release_tick(void) {}

int copy_selection(void) {
    return 1;
}

int paste_selection(void) {
    return 1;
}

void drop_selection(void) {
    if (session.selection_layer)
        clear_bitmap(session.selection_layer);
    session.selection_state = SEL_NONE;
}
