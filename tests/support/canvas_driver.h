// Drives the editor's mouse handling the way Allegro's mouse driver would:
// sets mouse_x, mouse_y, mouse_b (and the Ctrl keys) and runs logic ticks.
#pragma once

#include <allegro.h>

#include "document/document.h"
#include "document/avatar.h"
#include "editing/canvas_input.h"
#include "editing/colours.h"
#include "editing/editing_state.h"
#include "editing/selection.h"
#include "screen/layout.h"
#include "tests/support/headless.h"

enum { LEFT = 1, RIGHT = 2, BOTH = 3 };

// Window position over the middle of frame cell column cx or row cy.
inline int cell_x(int cx) {
    return CANVAS_X + CANVAS_ZOOM * cx + 2;
}
inline int cell_y(int cy) {
    return CANVAS_Y + CANVAS_ZOOM * cy + 2;
}

// One logic tick with the pointer at (x, y) and the given buttons down.
inline void mouse_tick(int x, int y, int buttons) {
    mouse_x = x;
    mouse_y = y;
    mouse_b = buttons;
    canvas_input_tick();
}

// One tick at the same place with no button down.
inline void release_tick(void) {
    mouse_tick(mouse_x, mouse_y, 0);
}

inline void hold_ctrl(bool down) {
    key[KEY_LCONTROL] = down ? 1 : 0;
}

// Press on cell (x1, y1), one tick on cell (x2, y2), release there.
inline void drag_cells(int x1, int y1, int x2, int y2, int buttons = LEFT) {
    mouse_tick(cell_x(x1), cell_y(y1), buttons);
    mouse_tick(cell_x(x2), cell_y(y2), buttons);
    release_tick();
}

inline BITMAP *current_frame_bitmap(void) {
    return current_face_bitmap();
}

inline int count_color(BITMAP *b, int color) {
    int n = 0;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            n += getpixel(b, x, y) == color;
    return n;
}

// A session as start-up leaves it, with a blank avatar open, the pointer
// resting away from everything and no key down.
class CanvasFixture : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        mouse_x = 0;
        mouse_y = WINDOW_H - 1;
        mouse_b = 0;
        key[KEY_LCONTROL] = 0;
        key[KEY_RCONTROL] = 0;
        open_blank_avatar();
    }
    void TearDown() override {
        mouse_b = 0;
        key[KEY_LCONTROL] = 0;
        key[KEY_RCONTROL] = 0;
        EditorFixture::TearDown();
    }
};
