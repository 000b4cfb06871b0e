#include "screen/editor_window.h"

#include <allegro.h>
#include <stdio.h>

#include "document/document.h"
#include "document/window_title.h"
#include "platform/window_driver.h"
#include "platform/window_focus.h"
#include "platform/window_title.h"
#include "screen/layout.h"
#include "screen/present.h"
#include "screen/window_scale.h"

int open_editor_window(int s) {
    if (!is_window_scale(s))
        s = MIN_WINDOW_SCALE;
    if (set_gfx_mode(window_driver(), WINDOW_W * s, WINDOW_H * s, 0, 0) != 0)
        return 0;
    set_window_scale(s);
    // A new mode starts with the library's palette and its own pointer.
    set_palette(game_palette());
    set_display_switch_mode(SWITCH_PAUSE);
    show_mouse(NULL);
    show_os_cursor(MOUSE_CURSOR_ARROW);
    take_keys_for_new_window();
    invalidate_screen();
    return 1;
}

// Where the system keeps the title with the mode, the last one is set again.
static void title_again(void) {
    if (window_title_text()[0])
        set_window_title_utf8(window_title_text());
}

WindowResize resize_editor_window(int s, char *reason, size_t size) {
    int old = window_scale();
    if (open_editor_window(s)) {
        title_again();
        return WINDOW_RESIZED;
    }
    snprintf(reason, size, "%s", allegro_error[0] ? allegro_error : "The system refused it.");
    if (!open_editor_window(old))
        return WINDOW_LOST;
    title_again();
    return WINDOW_KEPT;
}
