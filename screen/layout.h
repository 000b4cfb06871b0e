// Window positions shared by the screen composition and the mouse hit tests.
#pragma once

enum {
    WINDOW_W = 408,
    WINDOW_H = 440,

    MENU_BAR_H = 16,
    // A left click down to this row opens the menu bar.
    MENU_STRIP_LAST_Y = 21,

    TOOL_BAR_X = 0,
    TOOL_BAR_Y = 16,
    TOOL_CELL = 32,
    TOOL_BAR_X2 = 287,
    TOOL_BAR_Y2 = 47,

    PALETTE_FRAME_Y = 49,
    PALETTE_GRID_Y = 81,
    PALETTE_CELL = 8,
    PALETTE_COLUMNS = 8,
    PALETTE_COLORS = 256,

    // Offsets from the right-hand column's left edge (408 - W).
    SWATCH_PRIMARY_DX = 3,
    SWATCH_SECONDARY_DX = 37,
    SWATCH_Y1 = 52,
    SWATCH_Y2 = 77,
    SWATCH_W = 30,
    HOVER_SWATCH_Y1 = 340,
    HOVER_SWATCH_Y2 = 365,
    LOUPE_DX = 3,
    LOUPE_Y = 374,
    LOUPE_W = 64,
    LOUPE_H = 58,
    LOUPE_ZOOM = 12,
    // Loupe position of the block that shows the pixel under the pointer.
    LOUPE_CENTRE = 26,

    CANVAS_X = 8,
    CANVAS_Y = 57,
    CANVAS_ZOOM = 5,

    FRAME_STRIP_X = 8,
    FRAME_CELL_PITCH = 85,
    FRAME_CELL_W = 64,
    FRAME_THUMB_HIT_W = 63,
};

// Frame cell under a window pixel: truncated toward zero and not clamped, so
// up to four pixels left of or above the canvas still give column or row 0.
inline int canvas_cell_x(int x) {
    return (x - CANVAS_X) / CANVAS_ZOOM;
}
inline int canvas_cell_y(int y) {
    return (y - CANVAS_Y) / CANVAS_ZOOM;
}

// The frame strip sits below the canvas, so its rows follow from the frame
// height h: cells from 5h + 65 to 6h + 80, labels from 6h + 65, and the
// thumbnails answer to the pointer from 5h + 65 to 5h + 128.
inline int frame_strip_top(int h) {
    return CANVAS_ZOOM * h + 65;
}
inline int frame_strip_bottom(int h) {
    return 6 * h + 80;
}
inline int frame_label_top(int h) {
    return 6 * h + 65;
}
inline int frame_thumb_hit_bottom(int h) {
    return CANVAS_ZOOM * h + 128;
}
inline int frame_cell_left(int i) {
    return FRAME_STRIP_X + FRAME_CELL_PITCH * i;
}
