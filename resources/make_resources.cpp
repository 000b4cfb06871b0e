// Draws the editor's resource pictures and writes them as PCX files into the
// directory named on the command line, ready to be packed into zarvo.dat.
#include <allegro.h>
#include <stdio.h>
#include <stdlib.h>

#include "resources/game_palette.h"

namespace {

PALETTE pal;

// Palette index of an exact colour given on 0..63.
int c(int r, int g, int b) {
    int i = palette_index(pal, r, g, b);
    if (i < 0) {
        fprintf(stderr, "make_resources: colour (%d, %d, %d) is not in the palette\n", r, g, b);
        exit(1);
    }
    return i;
}

// Nearest palette index to a colour on 0..63, for the icons' own colours.
int near(int r, int g, int b) {
    int best = 0, best_d = 1 << 30;
    for (int i = 1; i < 256; i++) {
        int d = (pal[i].r - r) * (pal[i].r - r) + (pal[i].g - g) * (pal[i].g - g) +
                (pal[i].b - b) * (pal[i].b - b);
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

// Window decoration colours.
int white() {
    return c(63, 63, 63);
}
int face() {
    return c(48, 48, 48);
}
int shadow() {
    return c(32, 32, 32);
}
int black() {
    return c(0, 0, 0);
}

void save(const char *dir, const char *name, BITMAP *bmp) {
    char path[1024];
    snprintf(path, sizeof(path), "%s/%s", dir, name);
    if (save_pcx(path, bmp, pal) != 0) {
        fprintf(stderr, "make_resources: cannot write %s\n", path);
        exit(1);
    }
    destroy_bitmap(bmp);
}

// Raised bevel of a button or panel: light top-left, dark bottom-right.
void raised(BITMAP *b, int x1, int y1, int x2, int y2) {
    hline(b, x1, y1, x2, white());
    vline(b, x1, y1, y2, white());
    hline(b, x1, y2, x2, black());
    vline(b, x2, y1, y2, black());
    hline(b, x1 + 1, y2 - 1, x2 - 1, shadow());
    vline(b, x2 - 1, y1 + 1, y2 - 1, shadow());
}

// Sunken bevel of a pressed button or a well, w pixels wide (1 or 2).
void sunken(BITMAP *b, int x1, int y1, int x2, int y2, int w) {
    hline(b, x1, y1, x2, shadow());
    vline(b, x1, y1, y2, shadow());
    hline(b, x1, y2, x2, white());
    vline(b, x2, y1, y2, white());
    if (w > 1) {
        hline(b, x1 + 1, y1 + 1, x2 - 1, black());
        vline(b, x1 + 1, y1 + 1, y2 - 1, black());
        hline(b, x1 + 1, y2 - 1, x2 - 1, face());
        vline(b, x2 - 1, y1 + 1, y2 - 1, face());
    }
}

// --- Tool icons, each drawn around the centre (cx, cy) of its cell ---

// Steps from..to-1 of the pencil's diagonal, outlined in black, with its
// lower-right edge in `shade`.
void pencil_part(BITMAP *b, int cx, int cy, int from, int to, int colour, int shade) {
    for (int i = from; i < to; i++) {
        int x = cx - 5 + i, y = cy + 5 - i;
        putpixel(b, x, y - 1, colour);
        putpixel(b, x, y, colour);
        putpixel(b, x + 1, y, shade);
        putpixel(b, x - 1, y - 1, black());
        putpixel(b, x + 1, y + 1, black());
    }
}

void icon_pencil(BITMAP *b, int cx, int cy) {
    int yellow = near(63, 63, 21), dark_yellow = near(47, 47, 0), wood = near(62, 52, 44);
    int pink = near(63, 21, 43), metal = near(46, 48, 52);
    // Body along the diagonal from bottom-left to top-right, then the band and
    // the eraser at the top end.
    pencil_part(b, cx, cy, 0, 12, yellow, dark_yellow);
    pencil_part(b, cx, cy, 12, 14, metal, metal);
    pencil_part(b, cx, cy, 14, 16, pink, pink);
    putpixel(b, cx + 11, cy - 11, black());
    putpixel(b, cx + 10, cy - 12, black());
    // Sharpened wood and the lead tip.
    putpixel(b, cx - 6, cy + 5, wood);
    putpixel(b, cx - 6, cy + 6, wood);
    putpixel(b, cx - 5, cy + 6, wood);
    putpixel(b, cx - 7, cy + 6, black());
    putpixel(b, cx - 6, cy + 7, black());
    putpixel(b, cx - 7, cy + 7, black());
    putpixel(b, cx - 8, cy + 8, black());
}

void icon_line(BITMAP *b, int cx, int cy) {
    line(b, cx - 8, cy + 7, cx + 7, cy - 8, black());
    line(b, cx - 7, cy + 7, cx + 7, cy - 7, black());
}

void icon_fill(BITMAP *b, int cx, int cy) {
    int paint = near(0, 32, 63), bucket = near(46, 48, 52);
    // A tipped bucket pouring paint down to the left.
    int pts[8] = {cx - 4, cy - 6, cx + 6, cy - 2, cx + 3, cy + 8, cx - 7, cy + 4};
    polygon(b, 4, pts, bucket);
    line(b, pts[0], pts[1], pts[2], pts[3], black());
    line(b, pts[2], pts[3], pts[4], pts[5], black());
    line(b, pts[4], pts[5], pts[6], pts[7], black());
    line(b, pts[6], pts[7], pts[0], pts[1], black());
    arc(b, cx + 1, cy - 2, -itofix(20), itofix(110), 7, black());
    ellipsefill(b, cx - 6, cy - 4, 3, 2, paint);
    rectfill(b, cx - 9, cy - 4, cx - 8, cy + 6, paint);
    ellipsefill(b, cx - 8, cy + 8, 2, 1, paint);
}

void icon_rect(BITMAP *b, int cx, int cy, int filled) {
    if (filled)
        rectfill(b, cx - 8, cy - 6, cx + 7, cy + 5, near(0, 32, 63));
    rect(b, cx - 8, cy - 6, cx + 7, cy + 5, black());
    rect(b, cx - 7, cy - 5, cx + 6, cy + 4, black());
}

void icon_clear(BITMAP *b, int cx, int cy) {
    int red = near(63, 0, 0);
    // A blank sheet with a folded corner, struck out.
    int pts[10] = {cx - 6, cy - 8, cx + 3, cy - 8, cx + 7, cy - 4, cx + 7, cy + 8, cx - 6, cy + 8};
    polygon(b, 5, pts, white());
    for (int i = 0; i < 5; i++)
        line(b, pts[2 * i], pts[2 * i + 1], pts[(2 * i + 2) % 10], pts[(2 * i + 3) % 10], black());
    line(b, cx + 3, cy - 8, cx + 3, cy - 4, black());
    line(b, cx + 3, cy - 4, cx + 7, cy - 4, black());
    for (int d = 0; d < 2; d++) {
        line(b, cx - 4 + d, cy - 2, cx + 4 + d, cy + 6, red);
        line(b, cx + 4 + d, cy - 2, cx - 4 + d, cy + 6, red);
    }
}

void icon_ellipse(BITMAP *b, int cx, int cy, int filled) {
    if (filled)
        ellipsefill(b, cx, cy, 8, 6, near(0, 32, 63));
    ellipse(b, cx, cy, 8, 6, black());
    ellipse(b, cx, cy, 7, 5, black());
}

void icon_select(BITMAP *b, int cx, int cy) {
    int x1 = cx - 9, y1 = cy - 7, x2 = cx + 8, y2 = cy + 6;
    // Marching ants: two pixels black, two white, around the rectangle.
    int n = 0;
    auto ant = [&](int x, int y) {
        putpixel(b, x, y, (n / 2) % 2 ? white() : black());
        n++;
    };
    for (int x = x1; x < x2; x++)
        ant(x, y1);
    for (int y = y1; y < y2; y++)
        ant(x2, y);
    for (int x = x2; x > x1; x--)
        ant(x, y2);
    for (int y = y2; y > y1; y--)
        ant(x1, y);
}

void draw_icon(BITMAP *b, int tool, int cx, int cy) {
    switch (tool) {
    case 0:
        icon_pencil(b, cx, cy);
        break;
    case 1:
        icon_line(b, cx, cy);
        break;
    case 2:
        icon_fill(b, cx, cy);
        break;
    case 3:
        icon_rect(b, cx, cy, 0);
        break;
    case 4:
        icon_rect(b, cx, cy, 1);
        break;
    case 5:
        icon_clear(b, cx, cy);
        break;
    case 6:
        icon_ellipse(b, cx, cy, 0);
        break;
    case 7:
        icon_ellipse(b, cx, cy, 1);
        break;
    case 8:
        icon_select(b, cx, cy);
        break;
    }
}

// The whole tool bar with the cell of tool `pressed` sunk in.
BITMAP *tool_bar(int pressed) {
    BITMAP *b = create_bitmap(288, 32);
    clear_to_color(b, face());
    for (int t = 0; t < 9; t++) {
        int x = t * 32;
        if (t == pressed) {
            // A latched button: sunken, with a dithered lighter face, icon
            // moved one pixel down and right.
            for (int y = 2; y < 30; y++)
                for (int xx = 2; xx < 30; xx++)
                    putpixel(b, x + xx, y, ((xx + y) & 1) ? white() : face());
            sunken(b, x, 0, x + 31, 31, 2);
            draw_icon(b, t, x + 16, 16);
        } else {
            raised(b, x, 0, x + 31, 31);
            draw_icon(b, t, x + 15, 15);
        }
    }
    return b;
}

// 8 x 8 cells, cell (i, j) in index i + 8j; cell 0 crossed to show it is see-through.
BITMAP *palette_grid() {
    BITMAP *b = create_bitmap(64, 256);
    for (int j = 0; j < 32; j++)
        for (int i = 0; i < 8; i++)
            rectfill(b, i * 8, j * 8, i * 8 + 7, j * 8 + 7, i + 8 * j);
    line(b, 2, 2, 5, 5, white());
    line(b, 5, 2, 2, 5, white());
    return b;
}

// The right-hand column: a raised panel with sunken wells for the colour
// swatches, the palette grid, the hovered colour and the magnifier.
BITMAP *palette_panel() {
    const int w = 70, h = 440 - 49;
    BITMAP *b = create_bitmap(w, h);
    clear_to_color(b, face());
    hline(b, 0, 0, w - 1, white());
    vline(b, 0, 0, h - 1, white());
    hline(b, 0, h - 1, w - 1, shadow());
    // Wells sit two pixels around each area (one at the window's right edge).
    sunken(b, 1, 1, 34, 30, 2);    // primary swatch 3..32 x 3..28
    sunken(b, 35, 1, 68, 30, 2);   // secondary swatch 37..66 x 3..28
    sunken(b, 4, 31, 69, 288, 1);  // palette grid 5..68 x 32..287
    sunken(b, 1, 289, 68, 318, 2); // hovered colour 3..66 x 291..316
    sunken(b, 1, 323, 68, 384, 2); // magnifier 3..66 x 325..382
    return b;
}

// Two greys in 5 x 5 squares, one square per canvas cell. Patterns must be a
// power of two in size, and 512 covers the whole canvas without a seam.
BITMAP *see_through_tile() {
    BITMAP *b = create_bitmap(512, 512);
    int light = c(59, 59, 59), dark = c(51, 51, 51);
    for (int y = 0; y < 512; y++)
        for (int x = 0; x < 512; x++)
            putpixel(b, x, y, ((x / 5 + y / 5) & 1) ? dark : light);
    return b;
}

// The palette's carrier picture; only its palette is read.
BITMAP *palette_carrier() {
    BITMAP *b = create_bitmap(16, 16);
    for (int i = 0; i < 256; i++)
        putpixel(b, i % 16, i / 16, i);
    return b;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: make_resources OUTPUT_DIR\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    set_color_depth(8);
    if (make_game_palette(pal) != 256) {
        fprintf(stderr, "make_resources: the palette must have 256 entries\n");
        return 1;
    }
    const char *dir = argv[1];
    save(dir, "c9a00-00_pcx", palette_carrier());
    for (int t = 0; t < 9; t++) {
        char name[64];
        snprintf(name, sizeof(name), "drawing_tool_%d.pcx", t);
        save(dir, name, tool_bar(t));
    }
    save(dir, "drawing_palette.pcx", palette_grid());
    save(dir, "drawing_palette_gui.pcx", palette_panel());
    save(dir, "drawing_bg.pcx", see_through_tile());
    return 0;
}
END_OF_MAIN()
