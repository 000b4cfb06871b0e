#include "screen/editor_font.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <stdlib.h>
#include <string.h>

namespace {

// The font's 8 x 8 cells, one bit a pixel, the leftmost in the high bit, the
// last row and column left empty like the letters'.
typedef unsigned char Cell[8];
// An inverted question mark in a box.
const Cell REPLACEMENT_SIGN = {0xFE, 0xC6, 0xBA, 0xF6, 0xEE, 0xFE, 0xEE, 0x00};
// The no-break space, the one Latin-1 letter the library's font lacks.
const Cell BLANK = {0, 0, 0, 0, 0, 0, 0, 0};

// The one-letter range of a cell, as the library keeps a font's letters.
struct OneLetter {
    FONT_GLYPH *glyph = NULL;
    FONT_MONO_DATA range = {};
    OneLetter(int code, const Cell &cell) {
        glyph = (FONT_GLYPH *)malloc(sizeof(FONT_GLYPH) + sizeof(Cell));
        if (!glyph)
            return;
        glyph->w = 8;
        glyph->h = 8;
        memcpy(glyph->dat, cell, sizeof(Cell));
        range = FONT_MONO_DATA{code, code + 1, &glyph, NULL};
    }
    ~OneLetter() {
        free(glyph);
    }
    OneLetter(const OneLetter &) = delete;
    OneLetter &operator=(const OneLetter &) = delete;
};

} // namespace

int use_editor_font(void) {
    static FONT *editor_font = NULL;
    if (editor_font)
        return 1;
    OneLetter blank(0xA0, BLANK), sign(REPLACEMENT_LETTER, REPLACEMENT_SIGN);
    if (!blank.glyph || !sign.glyph)
        return 0;
    blank.range.next = &sign.range;
    FONT own = {&blank.range, 8, font_vtable_mono};
    // The library's font and the editor's letters, merged into a font of
    // the editor's (the letters are copied).
    editor_font = merge_fonts(font, &own);
    if (!editor_font)
        return 0;
    font = editor_font;
    allegro_404_char = REPLACEMENT_LETTER;
    return 1;
}
