#include "app/editor_icon.h"

static int widen(int v) {
    return (v << 2) | (v >> 4);
}

// One colour of the picture, 0..255 a channel.
struct Rgb8 {
    int r, g, b;
};

static Rgb8 source_colour(BITMAP *tool_bar, const RGB *palette, int x, int y) {
    const RGB &c = palette[getpixel(tool_bar, x, y) & 255];
    return Rgb8{widen(c.r), widen(c.g), widen(c.b)};
}

// Smaller than the button, each pixel of the icon is the mean of the part
// of the button it covers, weighted by how much of each pixel it covers, so
// that no line of the picture drops out; larger, each is the button pixel
// under it, so the picture stays crisp.
static Rgb8 icon_pixel(BITMAP *tool_bar, const RGB *palette, int size, int x, int y) {
    const int cell = EDITOR_ICON_CELL;
    if (size >= cell)
        return source_colour(tool_bar, palette, x * cell / size, y * cell / size);
    // In units of 1 / size of a button pixel: the icon pixel spans
    // [x * cell, (x + 1) * cell) across.
    long r = 0, g = 0, b = 0, total = 0;
    for (int sy = y * cell / size; sy * size < (y + 1) * cell; sy++) {
        int top = sy * size > y * cell ? sy * size : y * cell;
        int bottom = (sy + 1) * size < (y + 1) * cell ? (sy + 1) * size : (y + 1) * cell;
        for (int sx = x * cell / size; sx * size < (x + 1) * cell; sx++) {
            int left = sx * size > x * cell ? sx * size : x * cell;
            int right = (sx + 1) * size < (x + 1) * cell ? (sx + 1) * size : (x + 1) * cell;
            long weight = (long)(bottom - top) * (right - left);
            Rgb8 c = source_colour(tool_bar, palette, sx, sy);
            r += c.r * weight;
            g += c.g * weight;
            b += c.b * weight;
            total += weight;
        }
    }
    return Rgb8{(int)((r + total / 2) / total), (int)((g + total / 2) / total),
                (int)((b + total / 2) / total)};
}

int draw_editor_icon(BITMAP *tool_bar, const RGB *palette, int size, uint32_t *argb) {
    if (!tool_bar || tool_bar->w < EDITOR_ICON_CELL || tool_bar->h < EDITOR_ICON_CELL || size < 1)
        return 0;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            Rgb8 c = icon_pixel(tool_bar, palette, size, x, y);
            argb[y * size + x] =
                0xFF000000u | (uint32_t)c.r << 16 | (uint32_t)c.g << 8 | (uint32_t)c.b;
        }
    return 1;
}
