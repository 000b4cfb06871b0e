#include "screen/tracing_picture.h"

#include <stdlib.h>

#include "document/document.h"
#include "screen/view.h"
#include "state/shown_changes.h"
#include "screen/layout.h"

// Blends of every colour over every other in the game palette; made at the
// first tracing picture, since it takes a moment.
static COLOR_MAP *blend_table = NULL;

static COLOR_MAP *blends(void) {
    if (!blend_table) {
        blend_table = (COLOR_MAP *)malloc(sizeof(COLOR_MAP));
        if (blend_table)
            create_trans_table(blend_table, game_palette(), TRACING_SOLIDITY, TRACING_SOLIDITY,
                               TRACING_SOLIDITY, NULL);
    }
    return blend_table;
}

FittedArea fit_to_canvas(int picture_w, int picture_h) {
    int w = CANVAS_W, h = CANVAS_H;
    if (picture_w <= 0 || picture_h <= 0)
        return FittedArea{0, 0, -1, -1};
    // Rounded to the nearest pixel, never below one.
    if ((long)picture_w * h >= (long)picture_h * w)
        h = (int)(((long)picture_h * w * 2 + picture_w) / (2L * picture_w));
    else
        w = (int)(((long)picture_w * h * 2 + picture_h) / (2L * picture_h));
    w = w < 1 ? 1 : w;
    h = h < 1 ? 1 : h;
    int x1 = (CANVAS_W - w) / 2, y1 = (CANVAS_H - h) / 2;
    return FittedArea{x1, y1, x1 + w - 1, y1 + h - 1};
}

int set_tracing_picture(BITMAP *picture) {
    COLOR_MAP *table = blends();
    BITMAP *view = create_bitmap(CANVAS_W, CANVAS_H);
    FittedArea a = fit_to_canvas(picture->w, picture->h);
    int w = a.x2 - a.x1 + 1, h = a.y2 - a.y1 + 1;
    BITMAP *fitted = create_bitmap(w, h);
    if (!table || !view || !fitted) {
        if (view)
            destroy_bitmap(view);
        if (fitted)
            destroy_bitmap(fitted);
        return 0;
    }
    stretch_blit(picture, fitted, 0, 0, picture->w, picture->h, 0, 0, w, h);
    // The pattern tiled from the canvas's corner, as the canvas shows it.
    drawing_mode(DRAW_MODE_COPY_PATTERN, screen_bitmaps().canvas_pattern, 0, 0);
    rectfill(view, 0, 0, view->w - 1, view->h - 1, 0);
    solid_mode();
    // Index 0 blends as nothing: see-through pixels leave the pattern.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            unsigned char *under = &view->line[a.y1 + y][a.x1 + x];
            *under = table->data[fitted->line[y][x]][*under];
        }
    destroy_bitmap(fitted);
    remove_tracing_picture();
    the_view().tracing_view = view;
    note_shown_change();
    return 1;
}

void remove_tracing_picture(void) {
    if (!the_view().tracing_view)
        return;
    destroy_bitmap(the_view().tracing_view);
    the_view().tracing_view = NULL;
    note_shown_change();
}
