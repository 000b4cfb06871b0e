#include "editing/colours.h"

#include "state/session.h"

int swap_colors(void) {
    int left = session.primary_color;
    session.primary_color = session.secondary_color;
    session.secondary_color = left;
    return 1;
}
