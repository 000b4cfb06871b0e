#include "ui/view_commands.h"

#include "state/session.h"
#include "document/avatar.h"
#include "screen/onion_skin.h"

int toggle_grid(void) {
    session.show_grid = !session.show_grid;
    return 1;
}

int grid_shown(void) {
    return session.show_grid;
}

int toggle_onion_skin(void) {
    session.onion_skin = !session.onion_skin;
    return 1;
}

int onion_skin_shown(void) {
    return session.onion_skin;
}

int choose_ghost_face(int face) {
    if (face != GHOST_AUTOMATIC && (face < 0 || face >= FRAME_COUNT))
        return 1;
    session.ghost_choice = face;
    session.onion_skin = 1;
    return 1;
}

int ghost_face_shown(void) {
    return ghosted_face();
}

int ghost_face_chosen(void) {
    return session.ghost_choice;
}

int toggle_mirror_drawing(void) {
    session.mirror_drawing = !session.mirror_drawing;
    return 1;
}

int mirror_drawing_on(void) {
    return session.mirror_drawing;
}
