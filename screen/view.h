// The view: how the window shows the document, none of it kept in the file
// (the grid, the aids for drawing the four faces alike, the tracing picture
// as the canvas shows it), and the screen's own pictures, made once at
// start-up.
#pragma once

#include <allegro.h>

#include "screen/layout.h"

// The ghost follows the face shown: Normal, or the face shown last before it.
enum { GHOST_AUTOMATIC = -1 };

struct View {
    int show_grid;      // lines between the canvas cells
    int previous_frame; // the face shown last before the current one; -1 none
    int onion_skin;     // a faint ghost of another face under the current one
    int ghost_choice;   // the face ghosted, or GHOST_AUTOMATIC
    // The tracing picture as the canvas shows it behind the face, already
    // faint and fitted; none while there is no tracing picture.
    BITMAP *tracing_view;
};

View &the_view(void);
// No grid, no aids, no tracing picture. Releases nothing: the tracing
// picture's owner lets it go.
void reset_view(void);

struct ScreenBitmaps {
    BITMAP *back_buffer; // the window's picture, composed before it is shown
    BITMAP *loupe;       // a sub-bitmap of the back buffer: released first
    BITMAP *tool_icons[TOOL_BAR_BUTTONS];
    BITMAP *canvas_pattern;
    BITMAP *palette_image;
    BITMAP *palette_frame_image;
    BITMAP *menu_bar_image;
};

// Start-up makes them, and the end of the run (or a test) releases them.
ScreenBitmaps &screen_bitmaps(void);
// Destroys every one of them, the loupe first, and forgets them.
void release_screen_bitmaps(void);
