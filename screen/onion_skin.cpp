/*
 * Picks a face from the view's choice and history, then stipples its frame onto the canvas bitmap,
 * leaving the pixels between as they were.
 */
#include "screen/onion_skin.h"

#include "document/document.h"
#include "screen/view.h"
#include "document/avatar.h"
#include "screen/layout.h"

enum { NORMAL_FACE = 0, HAPPY_FACE = 1 };

int ghosted_face(int shown_face) {
    // A valid choice wins even when it is the shown face; draw_onion_skin then draws nothing.
    if (the_view().ghost_choice >= 0 && the_view().ghost_choice < FRAME_COUNT)
        return the_view().ghost_choice;
    if (shown_face != NORMAL_FACE)
        return NORMAL_FACE;
    int before = the_view().previous_frame;
    return before > NORMAL_FACE && before < FRAME_COUNT ? before : HAPPY_FACE;
}

void draw_onion_skin(BITMAP *bb, int shown_face) {
    if (!the_document().avatar || !the_view().onion_skin)
        return;
    int face = ghosted_face(shown_face);
    // A face over its own ghost would hide it wholly.
    if (face == shown_face)
        return;
    BITMAP *ghost = the_document().avatar->frames[face];
    for (int cy = 0; cy < ghost->h; cy++)
        for (int cx = 0; cx < ghost->w; cx++) {
            int c = ghost->line[cy][cx];
            // Index 0 is see-through, so the background stays.
            if (c == 0)
                continue;
            int x0 = canvas_block_x(cx), y0 = canvas_block_y(cy);
            // Only pixels with x + y even are set: for x0 = 13, row 57 starts at 13 and row 58 at
            // 14.
            for (int y = y0; y < y0 + CANVAS_ZOOM; y++)
                for (int x = x0 + ((x0 + y) & 1); x < x0 + CANVAS_ZOOM; x += 2)
                    bb->line[y][x] = (unsigned char)c;
        }
}
