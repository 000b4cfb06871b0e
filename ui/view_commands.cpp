#include "ui/view_commands.h"

#include "state/session.h"

int toggle_grid(void) {
    session.show_grid = !session.show_grid;
    return 1;
}

int grid_shown(void) {
    return session.show_grid;
}
