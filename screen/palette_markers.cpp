#include "screen/palette_markers.h"

#include "screen/view.h"
#include "screen/layout.h"

void palette_cell_origin(int index, int grid_w, int *x, int *y) {
    *x = palette_grid_left(grid_w) + PALETTE_CELL * (index % PALETTE_COLUMNS);
    *y = PALETTE_GRID_Y + PALETTE_CELL * (index / PALETTE_COLUMNS);
}

// A right triangle of size 4 in one corner of the cell: its two legs' three
// nearest diagonals in fill, the fourth in edge. dir is 1 from the top left
// corner, -1 from the bottom right one.
static void draw_corner(BITMAP *bb, int corner_x, int corner_y, int dir, int fill, int edge) {
    for (int d = 0; d <= 3; d++)
        for (int i = 0; i <= d; i++)
            putpixel(bb, corner_x + dir * i, corner_y + dir * (d - i), d < 3 ? fill : edge);
}

static void mark(BITMAP *bb, int index, int top_left, int fill, int edge) {
    BITMAP *grid = screen_bitmaps().palette_image;
    if (index < 0 || index >= PALETTE_COLORS)
        return;
    int x, y;
    palette_cell_origin(index, grid->w, &x, &y);
    // A grid picture too short for the index has no cell to mark.
    if (y + PALETTE_CELL > PALETTE_GRID_Y + grid->h)
        return;
    if (top_left)
        draw_corner(bb, x, y, 1, fill, edge);
    else
        draw_corner(bb, x + PALETTE_CELL - 1, y + PALETTE_CELL - 1, -1, fill, edge);
}

void draw_palette_markers(BITMAP *bb, int left_colour, int right_colour) {
    int white = interface_colour(COLOUR_LIGHT_MARK), black = interface_colour(COLOUR_DARK_MARK);
    mark(bb, left_colour, 1, white, black);
    mark(bb, right_colour, 0, black, white);
}
