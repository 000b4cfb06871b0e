/*
 * Holds the one View and the one set of screen pictures, handed out by reference so that callers
 * change them in place.
 */
#include "screen/view.h"

#include <string.h>

namespace {

View view = {0, -1, 0, GHOST_AUTOMATIC, NULL};
ScreenBitmaps bitmaps;

void release(BITMAP **bitmap) {
    // Forgetting the pointer makes a second release harmless and lets a picture never made be
    // skipped.
    if (*bitmap)
        destroy_bitmap(*bitmap);
    *bitmap = NULL;
}

} // namespace

View &the_view(void) {
    return view;
}

void reset_view(void) {
    view = View{0, -1, 0, GHOST_AUTOMATIC, NULL};
}

ScreenBitmaps &screen_bitmaps(void) {
    return bitmaps;
}

void release_screen_bitmaps(void) {
    ScreenBitmaps &b = bitmaps;
    release(&b.loupe);
    for (BITMAP *&icon : b.tool_icons)
        release(&icon);
    BITMAP **others[] = {&b.back_buffer, &b.canvas_pattern, &b.palette_image,
                         &b.palette_frame_image, &b.menu_bar_image};
    for (BITMAP **o : others)
        release(o);
}
