// The editor window's layout: every position and size on the window, the
// interface colours, the pointer's place on the window and the mapping
// between window pixels and frame cells. The screen composition, the hit
// tests, the menus, the help window and the dialogs' sizes take them from
// here and nowhere else.
#pragma once

#include <allegro.h>

#include "document/avatar.h"

enum {
    WINDOW_W = 408,
    WINDOW_H = 440,

    MENU_BAR_H = 16,
    // A left click down to this row opens the menu bar.
    MENU_STRIP_LAST_Y = 21,

    TOOL_BAR_X = 0,
    TOOL_BAR_Y = MENU_BAR_H,
    TOOL_CELL = 32,
    // One button for each of the editing layer's tools, in the order of its
    // tool ids; the pressed tool's picture is a whole tool bar.
    TOOL_BAR_BUTTONS = 9,
    TOOL_BAR_X2 = TOOL_BAR_X + TOOL_CELL * TOOL_BAR_BUTTONS - 1,
    TOOL_BAR_Y2 = TOOL_BAR_Y + TOOL_CELL - 1,

    // The status line: the strip right of the tool bar, inclusive corners.
    STATUS_X1 = TOOL_BAR_X2 + 1,
    STATUS_Y1 = TOOL_BAR_Y,
    STATUS_X2 = WINDOW_W - 1,
    STATUS_Y2 = TOOL_BAR_Y2,
    STATUS_MARGIN = 4,

    PALETTE_FRAME_Y = 49,
    PALETTE_GRID_Y = 81,
    PALETTE_CELL = 8,
    PALETTE_COLUMNS = 8,
    PALETTE_COLORS = 256,

    // Offsets from the palette frame's left edge, the right-hand column's.
    SWATCH_PRIMARY_DX = 3,
    SWATCH_SECONDARY_DX = 37,
    SWATCH_Y1 = 52,
    SWATCH_Y2 = 77,
    SWATCH_W = 30,
    HOVER_SWATCH_Y1 = 340,
    HOVER_SWATCH_Y2 = 365,
    LOUPE_DX = 3,
    LOUPE_Y = 374,
    LOUPE_W = FRAME_W,
    LOUPE_H = FRAME_H,
    LOUPE_ZOOM = 12,
    // Loupe position of the block that shows the pixel under the pointer.
    LOUPE_CENTRE = 26,

    CANVAS_X = 8,
    CANVAS_Y = 57,
    CANVAS_ZOOM = 5,
    CANVAS_W = CANVAS_ZOOM * FRAME_W,
    CANVAS_H = CANVAS_ZOOM * FRAME_H,
    // The first line of the hint shown where the canvas is while no avatar is open.
    EMPTY_HINT_Y = CANVAS_Y + 48,

    // The frame strip below the canvas: a cell per face, its thumbnail at
    // the top and its name below.
    FRAME_STRIP_X = CANVAS_X,
    FRAME_STRIP_Y = CANVAS_Y + CANVAS_H + 8,
    FRAME_CELL_PITCH = 85,
    FRAME_CELL_W = FRAME_W,
    FRAME_CELL_H = FRAME_H + 16,
    FRAME_LABEL_Y = FRAME_STRIP_Y + FRAME_H,
    // The thumbnails answer to the pointer a column narrower than they are,
    // and down to the label's lower half.
    FRAME_THUMB_HIT_W = FRAME_W - 1,
    FRAME_THUMB_HIT_Y2 = FRAME_STRIP_Y + 63,

    // The help window covers the editor window.
    HELP_TEXT_X = 8,
    HELP_TEXT_Y = 32,
    HELP_TEXT_W = WINDOW_W - 2 * HELP_TEXT_X,
    HELP_TEXT_H = 364,
    HELP_BUTTON_Y = 404,
    HELP_BUTTON_H = 28,

    // Widest line of an alert that the window shows whole.
    ALERT_TEXT_WIDTH = WINDOW_W - 40,
    // The file selector.
    SELECTOR_W = 320,
    SELECTOR_H = 240,
};

// The interface's own colours, as red, green and blue on 0 to 255.
enum InterfaceColour {
    COLOUR_BACKGROUND,    // behind everything
    COLOUR_FRAME_STRIP,   // a face's cell
    COLOUR_FRAME_HOVERED, // the cell under the pointer
    COLOUR_FRAME_CURRENT, // the face shown on the canvas
    COLOUR_TEXT,          // the frame names, the status line, the empty hint
    COLOUR_DARK_MARK,     // dark half of marks that show on any colour
    COLOUR_LIGHT_MARK,    // their light half
    COLOUR_GRID,
    COLOUR_LOUPE_EMPTY, // the magnifier without an avatar
    // The dialogs' look.
    COLOUR_DIALOG_TEXT,
    COLOUR_DIALOG_FACE,
    COLOUR_DIALOG_SHADOW,
    COLOUR_DIALOG_LIGHT,
    COLOUR_DIALOG_TITLE,
    INTERFACE_COLOURS
};

struct InterfaceRgb {
    int r, g, b;
};
extern const InterfaceRgb interface_rgb[INTERFACE_COLOURS];

// The palette index the window shows the colour with: the nearest entry of
// the current palette.
int interface_colour(InterfaceColour c);

// Frame cell under a window pixel: truncated toward zero and not clamped, so
// up to four pixels left of or above the canvas still give column or row 0.
inline int canvas_cell_x(int x) {
    return (x - CANVAS_X) / CANVAS_ZOOM;
}
inline int canvas_cell_y(int y) {
    return (y - CANVAS_Y) / CANVAS_ZOOM;
}
// The window pixel where the block of a frame cell begins; cells outside the
// frame give blocks outside the canvas.
inline int canvas_block_x(int cx) {
    return CANVAS_X + CANVAS_ZOOM * cx;
}
inline int canvas_block_y(int cy) {
    return CANVAS_Y + CANVAS_ZOOM * cy;
}
// Rectangle in frame cells, both corners inclusive; it may reach off the frame.
struct CellRect {
    int x1, y1, x2, y2;
};

// The window pixel lies on the canvas.
inline int on_canvas(int x, int y) {
    return x >= CANVAS_X && x < CANVAS_X + CANVAS_W && y >= CANVAS_Y && y < CANVAS_Y + CANVAS_H;
}

// The loupe shows frame cell (cx, cy) in its block at LOUPE_CENTRE, its
// neighbours around it; 1 when any cell of the frame falls inside the loupe.
inline int loupe_shows_frame(int cx, int cy) {
    int left = LOUPE_CENTRE - LOUPE_ZOOM * cx, top = LOUPE_CENTRE - LOUPE_ZOOM * cy;
    int frame_w = LOUPE_ZOOM * (int)FRAME_W, frame_h = LOUPE_ZOOM * (int)FRAME_H;
    return left < LOUPE_W && left + frame_w > 0 && top < LOUPE_H && top + frame_h > 0;
}

inline int frame_cell_left(int i) {
    return FRAME_STRIP_X + FRAME_CELL_PITCH * i;
}

// The right-hand column is laid out from the window's right edge by the
// widths of its pictures: the palette frame's left edge, and the palette
// grid's, one pixel in from the right edge.
inline int palette_frame_left(int frame_w) {
    return WINDOW_W - frame_w;
}
inline int palette_grid_left(int grid_w) {
    return WINDOW_W - 1 - grid_w;
}
