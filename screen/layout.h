// Window positions shared by the screen composition and the mouse hit tests.
#pragma once

enum {
    WINDOW_W = 408,
    WINDOW_H = 440,

    MENU_BAR_H = 16,

    TOOL_BAR_X = 0,
    TOOL_BAR_Y = 16,
    TOOL_CELL = 32,

    PALETTE_FRAME_Y = 49,
    PALETTE_GRID_Y = 81,
    PALETTE_CELL = 8,
    PALETTE_COLUMNS = 8,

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

    CANVAS_X = 8,
    CANVAS_Y = 57,
    CANVAS_ZOOM = 5,

    FRAME_STRIP_X = 8,
    FRAME_CELL_PITCH = 85,
};
