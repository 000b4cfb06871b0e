// The status line right of the tool bar: what it says for each place the
// pointer can be, and that it stays inside its strip.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document.h"
#include "screen/render_screen.h"
#include "screen/status_line.h"
#include "screen/view.h"
#include "tests/support/canvas_driver.h"
#include "ui/editor_screen.h"

namespace {

// Reads the state left by the last mouse_tick, so a test moves the pointer first and asks
// afterwards.
std::string status_now() {
    char text[64];
    status_line_text(shown_editing(), text, sizeof(text));
    return text;
}

// Splits at each newline and keeps empty pieces, so an empty text still counts as one line. For
// "Line\nKey: L" the first cut is at 4 and the second at the end, 11; start then becomes 12, past
// the size, and the loop stops.
std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class StatusLine : public CanvasFixture {};

TEST_F(StatusLine, SaysWhatLiesUnderThePointer) {
    // Opposite corners of the 64 by 58 frame get different colours, so a swapped or shifted cell
    // would show in the text.
    putpixel(current_frame_bitmap(), 0, 0, 77);
    putpixel(current_frame_bitmap(), 63, 57, 200);
    // The palette is 64 pixels wide and leaves one column free at the window's right edge. Its
    // swatches are 8 by 8, eight to a row, so the one in column 2 of row 3 is colour 3 * 8 + 2 =
    // 26.
    const int palette_left = WINDOW_W - 1 - 64;
    // Many points sit on an edge. Cells are 5 pixels wide, so the canvas runs from x = 8 to 8 + 64
    // * 5 - 1 = 327, and 7 and 328 are the first columns outside it.
    struct Case {
        int x, y;
        const char *text;
    } cases[] = {
        // A tool's name and the key that chooses it.
        {0, 16, "Pencil\nKey: P"},
        {31, 47, "Pencil\nKey: P"},
        {32, 30, "Line\nKey: L"},
        {3 * 32 + 5, 20, "Rectangle\nKey: R"},
        {4 * 32 + 5, 20, "Filled\nrectangle\nKey: Shift+R"},
        {7 * 32 + 5, 20, "Filled\nellipse\nKey: Shift+E"},
        {287, 47, "Select\nKey: M"},
        {8, 57, "Cell 0, 0\nColour 77"},
        {327, 346, "Cell 63, 57\nColour 200"},
        {cell_x(20), cell_y(30), "Cell 20, 30\nColour 0"},
        {palette_left, 81, "Colour 0"},
        {palette_left + 8 * 7 + 3, 81 + 8 * 31 + 3, "Colour 255"},
        {palette_left + 8 * 2, 81 + 8 * 3, "Colour 26"},
        // Elsewhere: the strip itself, the background, the frame strip.
        {300, 30, ""},
        {7, 100, ""},
        {328, 100, ""},
        {8 + 85, 360, ""},
        {0, WINDOW_H - 1, ""},
    };
    for (const Case &c : cases) {
        mouse_tick(c.x, c.y, 0);
        EXPECT_EQ(status_now(), c.text) << c.x << "," << c.y;
    }
}

TEST_F(StatusLine, DuringAStrokeOnlyTheCanvasIsReported) {
    set_current_tool(TOOL_LINE);
    mouse_tick(cell_x(5), cell_y(5), LEFT);
    mouse_tick(cell_x(9), cell_y(2), LEFT);
    EXPECT_EQ(status_now(), "Cell 9, 2\nColour 0");
    mouse_tick(100, 30, LEFT); // over the tool bar, which does not react
    EXPECT_EQ(status_now(), "");
    release_tick();
    // The same point with no button held now names tool 100 / 32 = 3, so the empty text above came
    // from the stroke and not from the place.
    mouse_tick(100, 30, 0);
    EXPECT_EQ(status_now(), "Rectangle\nKey: R");
}

TEST_F(StatusLine, NothingWithoutAnAvatar) {
    mouse_tick(40, 20, 0);
    ASSERT_EQ(status_now(), "Line\nKey: L");
    // No tick follows, so the pointer still rests on the Line tool and only the missing avatar can
    // empty the text.
    destroy_avatar(the_document().avatar);
    the_document().avatar = nullptr;
    EXPECT_EQ(status_now(), "");
}

TEST_F(StatusLine, EveryTextFitsTheStripAndIsDrawnOnlyThere) {
    // Both strip bounds are inclusive, hence the + 1, and the margin is taken off at each side.
    const int room = STATUS_X2 - STATUS_X1 + 1 - 2 * STATUS_MARGIN;
    std::vector<std::string> texts;
    for (int t = 0; t < TOOL_COUNT; t++) {
        mouse_tick(TOOL_BAR_X + TOOL_CELL * t + 5, TOOL_BAR_Y + 5, 0);
        texts.push_back(status_now());
    }
    texts.push_back("Cell 63, 57\nColour 255"); // the widest numbers
    for (const std::string &text : texts) {
        std::vector<std::string> lines = lines_of(text);
        EXPECT_LE((int)lines.size() * (text_height(font) + 2), STATUS_Y2 - STATUS_Y1 + 1) << text;
        for (const std::string &line : lines)
            EXPECT_LE(text_length(font, line.c_str()), room) << line;
    }

    // The same screen with and without status text differs only in the strip.
    putpixel(current_frame_bitmap(), 63, 57, 255);
    mouse_tick(327, 346, 0);
    compose_editor_screen();
    // The second compose draws over the back buffer, so the first picture has to be copied out
    // before it.
    BITMAP *with_text = create_bitmap(WINDOW_W, WINDOW_H);
    blit(screen_bitmaps().back_buffer, with_text, 0, 0, 0, 0, WINDOW_W, WINDOW_H);
    // The pointer away from everything.
    mouse_tick(0, WINDOW_H - 1, 0);
    ASSERT_EQ(pointer_sample().hover_colour, -1);
    compose_editor_screen();
    int inside = 0, outside = 0;
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++) {
            bool in_strip = x >= STATUS_X1 && x <= STATUS_X2 && y >= STATUS_Y1 && y <= STATUS_Y2;
            bool differs = getpixel(with_text, x, y) != back_buffer_pixel(x, y);
            // The magnifier and the hovered swatch follow the pointer too.
            bool follows_pointer = x >= WINDOW_W - 70;
            if (in_strip)
                inside += differs;
            else if (!follows_pointer)
                outside += differs;
        }
    destroy_bitmap(with_text);
    // Without this check, a status line that drew nothing would pass the test.
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

} // namespace
