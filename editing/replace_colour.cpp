/*
 * Counts the left colour's pixels over a range of faces, then rewrites them in a second pass only
 * if some were found.
 */
#include "editing/replace_colour.h"

#include "document/avatar.h"
#include "editing/colours.h"
#include "editing/editing_state.h"
#include "editing/selection.h"
#include "editing/stroke.h"
#include "editing/undo_guard.h"
#include "document/document.h"

static int count_colour(BITMAP *frame, int colour) {
    int n = 0;
    // Pixels are read as single bytes, which relies on 8-bit bitmaps; each match adds 1.
    for (int y = 0; y < frame->h; y++)
        for (int x = 0; x < frame->w; x++)
            n += frame->line[y][x] == colour;
    return n;
}

int replace_colour(int first, int last) {
    if (!the_document().avatar || first < 0 || last >= FRAME_COUNT || first > last)
        return 0;
    // The stroke and the selection are let go even when nothing turns out to match.
    end_stroke();
    // A moved or pasted selection is already drawn into the frame; letting
    // go keeps it there, where it is replaced with the rest.
    drop_selection();
    int from = left_colour(), to = right_colour();
    // Equal colours would count matches yet change no pixel.
    if (from == to)
        return 0;
    int found = 0;
    for (int i = first; i <= last; i++)
        found += count_colour(the_document().avatar->frames[i], from);
    if (!found)
        return 0;
    // Constructed before the first write and alive until return, so it spans the changes to every
    // face in the range.
    UndoGuard step;
    for (int i = first; i <= last; i++) {
        BITMAP *frame = the_document().avatar->frames[i];
        for (int y = 0; y < frame->h; y++)
            for (int x = 0; x < frame->w; x++)
                if (frame->line[y][x] == from)
                    frame->line[y][x] = (unsigned char)to;
    }
    return found;
}

int replace_colour_in_face(void) {
    replace_colour(current_face(), current_face());
    return 1;
}

int replace_colour_in_all_faces(void) {
    replace_colour(0, FRAME_COUNT - 1);
    return 1;
}
