#include "resources/game_palette.h"

namespace {

struct Builder {
    RGB *pal;
    int count;
};

int clamp63(int v) {
    return v < 0 ? 0 : (v > 63 ? 63 : v);
}

bool taken(const Builder &b, int r, int g, int bl) {
    for (int i = 0; i < b.count; i++) {
        if (b.pal[i].r == r && b.pal[i].g == g && b.pal[i].b == bl)
            return true;
    }
    return false;
}

// Adds a colour; one that is already there is nudged until it is new, so
// every entry can be told apart by colour.
void add(Builder &b, int r, int g, int bl) {
    r = clamp63(r);
    g = clamp63(g);
    bl = clamp63(bl);
    for (int step = 1; taken(b, r, g, bl); step++) {
        int d = (step % 2) ? (step + 1) / 2 : -(step / 2);
        int nr = clamp63(r + d), ng = clamp63(g + d), nb = clamp63(bl + d);
        if (!taken(b, nr, ng, nb)) {
            r = nr;
            g = ng;
            bl = nb;
        }
    }
    b.pal[b.count].r = (unsigned char)r;
    b.pal[b.count].g = (unsigned char)g;
    b.pal[b.count].b = (unsigned char)bl;
    b.pal[b.count].filler = 0;
    b.count++;
}

// n shades from light to dark.
void ramp(Builder &b, int n, int r1, int g1, int b1, int r2, int g2, int b2) {
    for (int i = 0; i < n; i++) {
        add(b, r1 + (r2 - r1) * i / (n - 1), g1 + (g2 - g1) * i / (n - 1),
            b1 + (b2 - b1) * i / (n - 1));
    }
}

// A bright hue: six shades towards black and two tints towards white.
void hue(Builder &b, int r, int g, int bl) {
    const int levels[6] = {2, 3, 4, 5, 6, 8};
    for (int l : levels)
        add(b, (r * l + 4) / 8, (g * l + 4) / 8, (bl * l + 4) / 8);
    add(b, r + (63 - r) / 3, g + (63 - g) / 3, bl + (63 - bl) / 3);
    add(b, r + (63 - r) * 2 / 3, g + (63 - g) * 2 / 3, bl + (63 - bl) * 2 / 3);
}

} // namespace

int make_game_palette(RGB *pal) {
    Builder b{pal, 0};
    add(b, 63, 0, 63); // 0: see-through

    // 1..31: white to black, so that each ramp below fills one row of the
    // palette grid. 48 and 32 are the light and dark greys of the window
    // decorations.
    const int greys[31] = {63, 59, 57, 55, 53, 51, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30,
                           28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8,  6,  4,  2,  0};
    for (int v : greys)
        add(b, v, v, v);

    // Skin, from pale to dark.
    ramp(b, 8, 63, 58, 54, 52, 40, 34);
    ramp(b, 8, 62, 52, 44, 46, 32, 24);
    ramp(b, 8, 56, 44, 34, 38, 26, 18);
    ramp(b, 8, 46, 32, 22, 26, 16, 10);
    ramp(b, 8, 34, 22, 14, 14, 8, 4);
    // Hair: blonde, ginger, brown, black, grey.
    ramp(b, 8, 63, 58, 36, 40, 32, 12);
    ramp(b, 8, 58, 32, 12, 30, 12, 4);
    ramp(b, 8, 40, 26, 14, 16, 9, 4);
    ramp(b, 8, 20, 18, 19, 3, 2, 4);
    ramp(b, 8, 58, 58, 61, 30, 30, 34);
    // Eyes: blue, green, hazel.
    ramp(b, 8, 40, 52, 63, 6, 14, 36);
    ramp(b, 8, 36, 56, 36, 8, 24, 10);
    ramp(b, 8, 52, 40, 18, 24, 16, 6);
    // Lips and cheeks.
    ramp(b, 8, 60, 40, 44, 36, 12, 18);
    ramp(b, 8, 63, 50, 52, 50, 30, 34);

    // Bright hues for clothes and backgrounds. Blue and green hold the navy
    // (0, 0, 16), (0, 0, 32) and the green (0, 32, 0) of the editor's own colours.
    hue(b, 63, 0, 0);
    hue(b, 63, 32, 0);
    hue(b, 63, 63, 0);
    hue(b, 32, 63, 0);
    hue(b, 0, 63, 0);
    hue(b, 0, 63, 32);
    hue(b, 0, 63, 63);
    hue(b, 0, 32, 63);
    hue(b, 0, 0, 63);
    hue(b, 32, 0, 63);
    hue(b, 56, 0, 56);
    hue(b, 63, 0, 32);

    // Metals and a few cloth colours.
    add(b, 63, 50, 0);
    add(b, 44, 34, 4);
    add(b, 46, 48, 52);
    add(b, 44, 26, 14);
    add(b, 30, 0, 8);
    add(b, 24, 30, 12);
    add(b, 40, 20, 48);
    add(b, 20, 12, 40);
    return b.count;
}

int palette_index(const RGB *pal, int r, int g, int b) {
    for (int i = 0; i < 256; i++) {
        if (pal[i].r == r && pal[i].g == g && pal[i].b == b)
            return i;
    }
    return -1;
}
