#include "screen/render_screen.h"

#include <allegro.h>

#include "document/document.h"
#include "screen/view.h"
#include "document/avatar.h"
#include "screen/layout.h"
#include "screen/mirror_axis.h"
#include "screen/onion_skin.h"
#include "screen/palette_markers.h"
#include "screen/pixel_grid.h"
#include "screen/present.h"
#include "screen/status_line.h"

// Fills a rectangle of dst with the canvas pattern tiled from (ax, ay).
static void fill_with_pattern(BITMAP *dst, int x1, int y1, int x2, int y2, int ax, int ay) {
    drawing_mode(DRAW_MODE_COPY_PATTERN, screen_bitmaps().canvas_pattern, ax, ay);
    // The colour is ignored in this mode.
    rectfill(dst, x1, y1, x2, y2, 0);
    solid_mode();
}

// A cell per face: its thumbnail over the canvas pattern, so that see-through
// pixels look as they do on the canvas and a black outline shows on every
// face; below it the face's name on the cell's colour, which marks the
// current face and the one under the pointer.
static void draw_frame_strip(BITMAP *bb, const ShownEditing &shown) {
    int bottom = FRAME_STRIP_Y + FRAME_CELL_H - 1;
    rectfill(bb, FRAME_STRIP_X, FRAME_STRIP_Y, frame_cell_left(FRAME_COUNT - 1) + FRAME_CELL_W - 1,
             bottom, interface_colour(COLOUR_FRAME_STRIP));
    if (shown.hover_face >= 0 && shown.hover_face < FRAME_COUNT) {
        int x = frame_cell_left(shown.hover_face);
        rectfill(bb, x, FRAME_STRIP_Y, x + FRAME_CELL_W - 1, bottom,
                 interface_colour(COLOUR_FRAME_HOVERED));
    }
    // After the hovered cell, so the current frame keeps its mark under the pointer.
    int x = frame_cell_left(shown.face);
    rectfill(bb, x, FRAME_STRIP_Y, x + FRAME_CELL_W - 1, bottom,
             interface_colour(COLOUR_FRAME_CURRENT));
    int text = interface_colour(COLOUR_TEXT);
    for (int i = 0; i < FRAME_COUNT; i++) {
        BITMAP *f = the_document().avatar->frames[i];
        int left = frame_cell_left(i);
        fill_with_pattern(bb, left, FRAME_STRIP_Y, left + f->w - 1, FRAME_STRIP_Y + f->h - 1, left,
                          FRAME_STRIP_Y);
        draw_sprite(bb, f, left, FRAME_STRIP_Y);
        textprintf_centre_ex(bb, font, left + f->w / 2, FRAME_LABEL_Y, text, -1, "%s",
                             frame_names[i]);
    }
}

enum { OUTLINE_DASH = 3 };

// A rectangle outline of black and white dashes, so that it shows over
// pixels of any colour. The dashes run on along x + y, unbroken at corners.
static void draw_dashed_rect(BITMAP *bb, int x1, int y1, int x2, int y2) {
    int colors[2] = {interface_colour(COLOUR_DARK_MARK), interface_colour(COLOUR_LIGHT_MARK)};
    for (int x = x1; x <= x2; x++) {
        putpixel(bb, x, y1, colors[((x + y1) / OUTLINE_DASH) & 1]);
        putpixel(bb, x, y2, colors[((x + y2) / OUTLINE_DASH) & 1]);
    }
    for (int y = y1 + 1; y < y2; y++) {
        putpixel(bb, x1, y, colors[((x1 + y) / OUTLINE_DASH) & 1]);
        putpixel(bb, x2, y, colors[((x2 + y) / OUTLINE_DASH) & 1]);
    }
}

static void draw_canvas(BITMAP *bb, BITMAP *frame, const ShownEditing &shown) {
    int x2 = CANVAS_X + CANVAS_W - 1, y2 = CANVAS_Y + CANVAS_H - 1;
    set_clip_rect(bb, CANVAS_X, CANVAS_Y, x2, y2);
    if (the_view().tracing_view)
        blit(the_view().tracing_view, bb, 0, 0, CANVAS_X, CANVAS_Y, the_view().tracing_view->w,
             the_view().tracing_view->h);
    else
        fill_with_pattern(bb, CANVAS_X, CANVAS_Y, x2, y2, CANVAS_X, CANVAS_Y);
    draw_onion_skin(bb, shown.face);
    stretch_sprite(bb, frame, CANVAS_X, CANVAS_Y, CANVAS_ZOOM * frame->w, CANVAS_ZOOM * frame->h);

    const CellRect &r = shown.selection_rect;
    BITMAP *layer = shown.floating;
    // Drawn in every state: with nothing floating the layer is all see-through.
    if (layer)
        stretch_sprite(bb, layer, canvas_block_x(r.x1), canvas_block_y(r.y1),
                       CANVAS_ZOOM * layer->w, CANVAS_ZOOM * layer->h);
    // Under the selection outline, so the outline stays whole.
    if (the_view().show_grid)
        draw_pixel_grid(bb, frame->w, frame->h);
    if (shown.mirror_axis)
        draw_mirror_axis(bb, frame->w, frame->h);
    if (shown.selection_outlined)
        draw_dashed_rect(bb, canvas_block_x(r.x1), canvas_block_y(r.y1),
                         canvas_block_x(r.x2 + 1) - 1, canvas_block_y(r.y2 + 1) - 1);
    set_clip_rect(bb, 0, 0, bb->w - 1, bb->h - 1);
}

static void draw_magnifier(BITMAP *loupe, BITMAP *frame, const ShownEditing &shown) {
    // Covers the loupe whatever its height; the clip cuts it to 64 x 58.
    fill_with_pattern(loupe, 0, 0, LOUPE_W - 1, LOUPE_W - 1, 0, 0);
    int cx = canvas_cell_x(shown.pointer_x);
    int cy = canvas_cell_y(shown.pointer_y);
    stretch_sprite(loupe, frame, LOUPE_CENTRE - LOUPE_ZOOM * cx, LOUPE_CENTRE - LOUPE_ZOOM * cy,
                   LOUPE_ZOOM * frame->w, LOUPE_ZOOM * frame->h);
    int c1 = LOUPE_CENTRE, c2 = LOUPE_CENTRE + LOUPE_ZOOM - 1;
    rect(loupe, c1 - 1, c1 - 1, c2 + 1, c2 + 1, interface_colour(COLOUR_LIGHT_MARK));
    rect(loupe, c1, c1, c2, c2, interface_colour(COLOUR_DARK_MARK));
}

// With no avatar open the canvas area tells how to begin.
static void draw_empty_screen_hint(BITMAP *bb) {
    static const char *const lines[] = {"No avatar is open.", "",
                                        "File > New (F4) starts a blank one,",
                                        "File > Open (F3) opens a PCX file."};
    const int count = (int)(sizeof(lines) / sizeof(lines[0]));
    int line_h = text_height(font) + 4;
    int centre_x = CANVAS_X + CANVAS_W / 2;
    // Near the top of the empty canvas area, where the eye starts.
    for (int i = 0; i < count; i++)
        textout_centre_ex(bb, font, lines[i], centre_x, EMPTY_HINT_Y + i * line_h,
                          interface_colour(COLOUR_TEXT), -1);
}

void compose_screen(const ShownEditing &shown) {
    BITMAP *bb = screen_bitmaps().back_buffer;
    int W = screen_bitmaps().palette_frame_image->w;
    int Wp = screen_bitmaps().palette_image->w;
    int left = palette_frame_left(W);

    clear_to_color(bb, interface_colour(COLOUR_BACKGROUND));
    // There is no menu bar picture until the menus are first refreshed.
    if (screen_bitmaps().menu_bar_image)
        blit(screen_bitmaps().menu_bar_image, bb, 0, 0, 0, 0, screen_bitmaps().menu_bar_image->w,
             screen_bitmaps().menu_bar_image->h);
    if (shown.tool >= 0 && shown.tool < TOOL_BAR_BUTTONS) {
        BITMAP *tools = screen_bitmaps().tool_icons[shown.tool];
        blit(tools, bb, 0, 0, TOOL_BAR_X, TOOL_BAR_Y, tools->w, tools->h);
    }
    draw_status_line(bb, shown);
    blit(screen_bitmaps().palette_frame_image, bb, 0, 0, left, PALETTE_FRAME_Y, W,
         screen_bitmaps().palette_frame_image->h);
    blit(screen_bitmaps().palette_image, bb, 0, 0, palette_grid_left(Wp), PALETTE_GRID_Y, Wp,
         screen_bitmaps().palette_image->h);
    rectfill(bb, left + SWATCH_PRIMARY_DX, SWATCH_Y1, left + SWATCH_PRIMARY_DX + SWATCH_W - 1,
             SWATCH_Y2, shown.left_colour);
    rectfill(bb, left + SWATCH_SECONDARY_DX, SWATCH_Y1, left + SWATCH_SECONDARY_DX + SWATCH_W - 1,
             SWATCH_Y2, shown.right_colour);
    draw_palette_markers(bb, shown.left_colour, shown.right_colour);
    clear_to_color(screen_bitmaps().loupe, interface_colour(COLOUR_LOUPE_EMPTY));
    if (shown.hover_colour >= 0)
        rectfill(bb, left + LOUPE_DX, HOVER_SWATCH_Y1, left + LOUPE_DX + LOUPE_W - 1,
                 HOVER_SWATCH_Y2, shown.hover_colour);
    if (!the_document().avatar) {
        draw_empty_screen_hint(bb);
        return;
    }

    BITMAP *frame = the_document().avatar->frames[shown.face];
    draw_frame_strip(bb, shown);
    draw_canvas(bb, frame, shown);
    draw_magnifier(screen_bitmaps().loupe, frame, shown);
}

int render_screen(const ShownEditing &shown) {
    compose_screen(shown);
    return present_back_buffer(screen);
}
