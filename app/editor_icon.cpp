#include "app/editor_icon.h"

static uint32_t widen(int v) {
    return (uint32_t)((v << 2) | (v >> 4));
}

int draw_editor_icon(BITMAP *tool_bar, const RGB *palette, int size, uint32_t *argb) {
    if (!tool_bar || tool_bar->w < EDITOR_ICON_CELL || tool_bar->h < EDITOR_ICON_CELL)
        return 0;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            int i = getpixel(tool_bar, x * EDITOR_ICON_CELL / size, y * EDITOR_ICON_CELL / size);
            const RGB &c = palette[i & 255];
            argb[y * size + x] = 0xFF000000u | widen(c.r) << 16 | widen(c.g) << 8 | widen(c.b);
        }
    return 1;
}
