// The editor's font: names with accents show their own letters, and a
// letter the font cannot draw, or a byte that is no letter, shows as the
// replacement sign, never as another letter.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/readable_name.h"
#include "screen/editor_font.h"
#include "tests/support/headless.h"

namespace {

class EditorFont : public ::testing::Test {
  protected:
    void SetUp() override {
        start_headless_allegro();
        ASSERT_TRUE(use_editor_font());
    }
    // The pixels of text drawn in colour 1 on 0.
    static std::vector<int> drawn(const std::string &text) {
        int w = text_length(font, text.c_str()), h = text_height(font);
        BITMAP *b = create_bitmap(w > 0 ? w : 1, h);
        clear_to_color(b, 0);
        textout_ex(b, font, text.c_str(), 0, 0, 1, 0);
        std::vector<int> pixels;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                pixels.push_back(getpixel(b, x, y));
        destroy_bitmap(b);
        return pixels;
    }
    // One letter by its code point, in UTF-8.
    static std::string letter(int code) {
        char text[8] = "";
        usetc(text + usetc(text, code), 0);
        return text;
    }
    static std::vector<int> sign() {
        return drawn(letter(REPLACEMENT_LETTER));
    }
};

TEST_F(EditorFont, EveryLatin1AndExtendedALetterIsDrawnAsItself) {
    std::vector<int> replacement = sign();
    for (int c = 0xA0; c < 0x180; c++) {
        EXPECT_NE(drawn(letter(c)), replacement) << "U+" << std::hex << c;
        EXPECT_EQ(text_length(font, letter(c).c_str()), 8) << "U+" << std::hex << c;
    }
    // The no-break space is a space.
    EXPECT_EQ(drawn(letter(0xA0)), drawn(" "));
    // An accent makes another picture than the plain letter.
    const std::pair<int, char> accented[] = {{0xFC, 'u'},  {0xE9, 'e'},  {0xC4, 'A'},
                                             {0xF1, 'n'},  {0x141, 'L'}, {0x151, 'o'},
                                             {0x10D, 'c'}, {0x17E, 'z'}};
    for (const auto &a : accented)
        EXPECT_NE(drawn(letter(a.first)), drawn(std::string(1, a.second)))
            << "U+" << std::hex << a.first;
    EXPECT_NE(drawn("Mon avatar \xC3\xBC.pcx"), drawn("Mon avatar u.pcx"));
}

TEST_F(EditorFont, WhatItCannotDrawShowsAsTheReplacementSign) {
    std::vector<int> replacement = sign();
    // The sign is a picture of its own: no letter, no '?', no '^'.
    for (int c = 0x20; c < 0x7F; c++)
        EXPECT_NE(drawn(letter(c)), replacement) << "U+" << std::hex << c;
    // Greek, Cyrillic, CJK and an emoji: each one sign, one cell wide.
    for (int c : {0x3A9, 0x416, 0x4E2D, 0x1F600})
        EXPECT_EQ(drawn(letter(c)), replacement) << "U+" << std::hex << c;
    // A name's bytes that are no UTF-8 letter show as the sign too.
    char shown[64];
    readable_name("x\xff.pcx", shown, sizeof(shown));
    EXPECT_EQ(drawn(shown), drawn("x" + letter(REPLACEMENT_LETTER) + ".pcx"));
}

} // namespace
