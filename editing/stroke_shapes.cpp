#include "editing/stroke_shapes.h"

#include <stdlib.h>

#include "editing/brushes.h"

// The brush for the cells of a line, which the library hands one by one.
static Brush line_brush;

static void stamp_line_cell(BITMAP *cells, int x, int y, int) {
    stamp_brush(cells, line_brush, x, y);
}

static void cover_dot(const Coverage &c, const Figure &f) {
    stamp_brush(c.cells, c.brush, f.b.x, f.b.y);
}

static void cover_line(const Coverage &c, const Figure &f) {
    line_brush = c.brush;
    do_line(c.cells, f.a.x, f.a.y, f.b.x, f.b.y, 1, stamp_line_cell);
}

static void cover_rect(const Coverage &c, const Figure &f) {
    rect(c.cells, f.a.x, f.a.y, f.b.x, f.b.y, 1);
}

static void cover_rect_fill(const Coverage &c, const Figure &f) {
    rectfill(c.cells, f.a.x, f.a.y, f.b.x, f.b.y, 1);
}

// Inscribed in the box from a toward b; an odd distance ends one cell short
// of b.
static void cover_ellipse_shape(const Coverage &c, const Figure &f, int filled) {
    int rx = (f.b.x - f.a.x) / 2, ry = (f.b.y - f.a.y) / 2;
    int cx = f.a.x + rx, cy = f.a.y + ry;
    if (filled)
        ellipsefill(c.cells, cx, cy, abs(rx), abs(ry), 1);
    else
        ellipse(c.cells, cx, cy, abs(rx), abs(ry), 1);
}

static void cover_ellipse(const Coverage &c, const Figure &f) {
    cover_ellipse_shape(c, f, 0);
}

static void cover_ellipse_fill(const Coverage &c, const Figure &f) {
    cover_ellipse_shape(c, f, 1);
}

// The flood is filled on a copy of the face in another colour than b's: the
// cells it changed are the ones it covers.
static void cover_flood(const Coverage &c, const Figure &f) {
    BITMAP *copy = c.scratch;
    blit(c.face, copy, 0, 0, 0, 0, c.face->w, c.face->h);
    int under = getpixel(copy, f.b.x, f.b.y);
    if (under < 0)
        return;
    floodfill(copy, f.b.x, f.b.y, (under + 1) & 255);
    for (int y = 0; y < copy->h; y++)
        for (int x = 0; x < copy->w; x++)
            if (copy->line[y][x] != c.face->line[y][x])
                c.cells->line[y][x] = 1;
}

static void cover_whole_face(const Coverage &c, const Figure &) {
    clear_to_color(c.cells, 1);
}

typedef void (*CoverShape)(const Coverage &c, const Figure &f);

// By FigureShape.
static const CoverShape shapes[] = {cover_dot,       cover_line,      cover_rect,
                                    cover_rect_fill, cover_ellipse,   cover_ellipse_fill,
                                    cover_flood,     cover_whole_face};

void cover_figure(const Coverage &c, const Figure &f) {
    if (f.shape >= 0 && f.shape < (int)(sizeof(shapes) / sizeof(shapes[0])))
        shapes[f.shape](c, f);
}
