#include "ui/view_commands.h"

#include <allegro.h>
#include <stdio.h>
#include <stdlib.h>

#include "screen/view.h"
#include "document/avatar.h"
#include "editing/editing_state.h"
#include "editing/stroke_transforms.h"
#include "platform/desktop_size.h"
#include "screen/onion_skin.h"
#include "screen/editor_window.h"
#include "screen/status_line.h"
#include "screen/window_scale.h"
#include "ui/prompts.h"
#include "ui/remembered_settings.h"

int toggle_grid(void) {
    the_view().show_grid = !the_view().show_grid;
    return 1;
}

int grid_shown(void) {
    return the_view().show_grid;
}

int toggle_onion_skin(void) {
    the_view().onion_skin = !the_view().onion_skin;
    return 1;
}

int onion_skin_shown(void) {
    return the_view().onion_skin;
}

int choose_ghost_face(int face) {
    if (face != GHOST_AUTOMATIC && (face < 0 || face >= FRAME_COUNT))
        return 1;
    the_view().ghost_choice = face;
    the_view().onion_skin = 1;
    return 1;
}

int ghost_face_shown(void) {
    return ghosted_face(current_face());
}

int ghost_face_chosen(void) {
    return the_view().ghost_choice;
}

int toggle_mirror_drawing(void) {
    set_mirror_drawing(!mirror_drawing_on());
    return 1;
}

int set_window_size(int s) {
    if (!is_window_scale(s) || s == window_scale())
        return 1;
    char reason[256] = "";
    WindowResize done = resize_editor_window(s, reason, sizeof(reason));
    // The window made anew never hears of the keys let go meanwhile (Ctrl of
    // Ctrl+= among them): none counts as held any more, and the presses the
    // keyboard reports again as it is taken up anew are none of the user's.
    for (int k = 0; k < KEY_MAX; k++)
        key[k] = 0;
    clear_keybuf();
    switch (done) {
    case WINDOW_RESIZED:
        remember_window_scale();
        break;
    case WINDOW_KEPT:
        tell_window_problem(reason);
        break;
    case WINDOW_LOST:
        // Nothing can be shown any more. The history stays behind, so the
        // next start offers to recover the picture.
        allegro_message("The editor's window could not be shown again: %s\n"
                        "Start the editor again to recover your changes.\n",
                        reason);
        exit(EXIT_FAILURE);
    }
    return 1;
}

int (*window_desktop_size)(int *width, int *height) = desktop_size;

static void desktop(int *width, int *height) {
    *width = *height = 0;
    if (!window_desktop_size(width, height))
        *width = *height = 0;
}

int window_size_fits(int s) {
    int w, h;
    desktop(&w, &h);
    return scale_fits_desktop(s, w, h);
}

// The sign in the editor's font (UTF-8).
#define TIMES "\xC3\x97"

void tell_largest_window(int largest) {
    char text[STATUS_NOTICE_SIZE];
    if (largest >= MAX_WINDOW_SCALE)
        snprintf(text, sizeof(text), "%d" TIMES " is the\nlargest size.", largest);
    else
        snprintf(text, sizeof(text), "Largest size\nthat fits the\nscreen: %d" TIMES, largest);
    show_status_notice(text);
}

void tell_window_reduced(int remembered, int opened) {
    char text[STATUS_NOTICE_SIZE];
    snprintf(text, sizeof(text), "%d" TIMES " no longer\nfits the\nscreen: %d" TIMES, remembered,
             opened);
    show_status_notice(text);
}

int enlarge_window(void) {
    int next = window_scale() + 1;
    if (!is_window_scale(next) || !window_size_fits(next)) {
        int w, h;
        desktop(&w, &h);
        tell_largest_window(largest_scale_on_desktop(w, h));
        return 1;
    }
    return set_window_size(next);
}

int reduce_window(void) {
    return set_window_size(window_scale() - 1);
}

int window_size_shown(void) {
    return window_scale();
}
