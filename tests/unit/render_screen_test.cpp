// The composed window picture, read back from the back buffer.
#include <allegro.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "document/document.h"
#include "screen/view.h"
#include "screen/palette_markers.h"
#include "screen/pixel_grid.h"
#include "ui/view_commands.h"
#include "screen/render_screen.h"
#include "tests/support/canvas_driver.h"
#include "ui/editor_screen.h"

namespace {

// The right-hand column is placed from the width of the palette frame picture.
int column_left() {
    return WINDOW_W - screen_bitmaps().palette_frame_image->w;
}

int loupe_pixel(int x, int y) {
    // Here x and y count from the magnifier's own top left corner, which lies 3 pixels into the
    // right-hand column at row 374. The magnifier spans 64 x 58 pixels, so x runs 0..63 and y
    // 0..57.
    return back_buffer_pixel(column_left() + 3 + x, 374 + y);
}

int pattern_pixel(int x, int y) {
    // The pattern repeats as a tile counted from the top left of whichever area shows it, so
    // callers pass offsets inside the canvas, thumbnail or magnifier, not window coordinates.
    // Offsets must not be negative, since % would then give a negative position.
    BITMAP *p = screen_bitmaps().canvas_pattern;
    return getpixel(p, x % p->w, y % p->h);
}

// Every pixel of the rectangle has the colour.
::testing::AssertionResult filled_with(int x1, int y1, int x2, int y2, int color) {
    // Both ends are inclusive, and the first pixel that differs is reported with its place and
    // colour. A rectangle whose end lies before its start has no pixels and passes.
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (back_buffer_pixel(x, y) != color)
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is " << back_buffer_pixel(x, y) << ", not "
                       << color;
    return ::testing::AssertionSuccess();
}

// A line of the selection outline: only black and white, with both showing
// within any few pixels, so it stands out over dark and light pixels alike.
::testing::AssertionResult outline_line(int x1, int y1, int x2, int y2) {
    int black = makecol(0, 0, 0), white = makecol(255, 255, 255);
    // The run restarts at 1 whenever the colour changes, and -1 matches no pixel, so the first one
    // also starts a run of 1. Four equal pixels in a row pass and the fifth fails, which means a
    // line of five or more pixels must show both colours. The walk goes row by row, so this is
    // meant for lines one pixel thick, where neighbours in the walk are neighbours on the line.
    int run = 0, last = -1;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) {
            int p = back_buffer_pixel(x, y);
            if (p != black && p != white)
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << p;
            run = p == last ? run + 1 : 1;
            last = p;
            if (run > 4)
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") ends a run of " << run << " pixels of " << p;
        }
    return ::testing::AssertionSuccess();
}

class ScreenWithoutDocument : public EditorFixture {};

TEST_F(ScreenWithoutDocument, ShowsToolsPaletteAndSwatchesOnly) {
    set_current_tool(TOOL_ELLIPSE);
    set_left_colour(5);
    set_right_colour(0);
    compose_editor_screen();

    int bg = makecol(0, 0, 64);
    int L = column_left();
    EXPECT_TRUE(filled_with(0, 0, WINDOW_W - 1, 15, bg)) << "no menu bar picture yet";
    // No canvas: only the hint on how to begin, in white on the background.
    int white = makecol(255, 255, 255), ink = 0;
    // This is the whole canvas area: 64 cells of 5 pixels make columns 8..327, and 58 cells make
    // rows 57..346. White pixels are counted as well, because an area of plain background would
    // pass the check inside the loop without any hint in it.
    for (int y = 57; y <= 346; y++)
        for (int x = 8; x <= 327; x++) {
            int p = back_buffer_pixel(x, y);
            ASSERT_TRUE(p == bg || p == white) << x << "," << y << " is " << p;
            ink += p == white;
        }
    EXPECT_GT(ink, 0) << "no hint";
    EXPECT_TRUE(filled_with(8, 355, 326, 428, bg)) << "no frame strip";
    EXPECT_TRUE(filled_with(L + 3, 374, L + 66, 431, makecol(0, 0, 0))) << "black magnifier";
    // The left swatch shows the colour 5 set above and the right one colour 0. Index 0 is
    // see-through in a frame, but here it must appear as a flat fill, not as the canvas pattern.
    EXPECT_TRUE(filled_with(L + 3, 52, L + 32, 77, 5));
    EXPECT_TRUE(filled_with(L + 37, 52, L + 66, 77, 0)) << "index 0 is a plain fill";

    BITMAP *tools = screen_bitmaps().tool_icons[TOOL_ELLIPSE];
    for (int y = 0; y < tools->h; y++)
        for (int x = 0; x < tools->w; x++)
            ASSERT_EQ(back_buffer_pixel(x, 16 + y), getpixel(tools, x, y)) << x << "," << y;
    // The grid as the picture has it, but for the marks in cells 0 and 5.
    BITMAP *grid = screen_bitmaps().palette_image;
    for (int y = 0; y < grid->h; y++)
        for (int x = 0; x < grid->w; x++) {
            // Palette cells are 8 x 8 pixels, eight to a row: x = 42, y = 3 gives cell 5 with cx =
            // 2 and cy = 3. The left button's mark covers the ten pixels with cx + cy <= 3 in cell
            // 5, the right button's the ten with cx + cy >= 11 in cell 0. Only those are skipped,
            // so the rest of both cells is still compared.
            int cell = x / 8 + 8 * (y / 8), cx = x % 8, cy = y % 8;
            if ((cell == 5 && cx + cy <= 3) || (cell == 0 && cx + cy >= 11))
                continue;
            // The grid ends one pixel short of the window's right edge, hence the extra 1, and its
            // top row is 81.
            ASSERT_EQ(back_buffer_pixel(WINDOW_W - 1 - grid->w + x, 81 + y), getpixel(grid, x, y))
                << x << "," << y;
        }
    // With no hovered colour the swatch area keeps the palette frame picture.
    BITMAP *pf = screen_bitmaps().palette_frame_image;
    // The palette frame picture starts at row 49 of the window, so window row 340 is its row 291.
    // The second and third points are opposite corners of the hover swatch, which must show the
    // picture while no colour is hovered.
    EXPECT_EQ(back_buffer_pixel(L, 49), getpixel(pf, 0, 0));
    EXPECT_EQ(back_buffer_pixel(L + 3, 340), getpixel(pf, 3, 340 - 49));
    EXPECT_EQ(back_buffer_pixel(L + 66, 365), getpixel(pf, 66, 365 - 49));

    ShownEditing shown = shown_editing();
    // Setting the field in a local copy of the state tests the drawing alone, with no pointer
    // movement needed to hover a colour.
    shown.hover_colour = 200;
    compose_screen(shown);
    EXPECT_TRUE(filled_with(L + 3, 340, L + 66, 365, 200));
}

TEST_F(ScreenWithoutDocument, MenuBarPictureIsDrawnOnceItExists) {
    screen_bitmaps().menu_bar_image = create_bitmap(WINDOW_W, 16);
    ASSERT_NE(screen_bitmaps().menu_bar_image, nullptr);
    clear_to_color(screen_bitmaps().menu_bar_image, 77);
    compose_editor_screen();
    EXPECT_TRUE(filled_with(0, 0, WINDOW_W - 1, 15, 77));
    // Row 16 is the first below the 16-pixel menu bar, so the picture must not reach it.
    EXPECT_EQ(back_buffer_pixel(300, 16), makecol(0, 0, 64));
}

class Screen : public CanvasFixture {};

TEST_F(Screen, FrameStripCellsThumbnailsAndLabels) {
    int black = makecol(0, 0, 0), grey = makecol(64, 58, 64), green = makecol(0, 128, 0);
    int white = makecol(255, 255, 255);
    putpixel(the_document().avatar->frames[3], 10, 20, 50);
    // Face 1 is current in all three cases. Hovering it must leave its cell green, so the current
    // face wins over the hover; only another face, 2 in the last case, turns grey.
    set_current_face(1);
    struct Case {
        int hover;
        int cell[4];
    } cases[] = {
        {-1, {black, green, black, black}},
        {1, {black, green, black, black}},
        {2, {black, green, grey, black}},
    };
    for (const Case &c : cases) {
        ShownEditing shown = shown_editing();
        shown.hover_face = c.hover;
        compose_screen(shown);
        for (int i = 0; i < 4; i++) {
            // Cells start 85 pixels apart and thumbnails are 64 wide, which leaves 21 pixels of
            // strip between them. The last cell starts at 8 + 85 * 3 = 263 and its thumbnail ends
            // at 326, where the strip ends too.
            int x = 8 + 85 * i;
            // See-through thumbnail pixels show the canvas pattern, as on the
            // canvas; below the thumbnail, the cell's colour marks the face.
            for (int y = 0; y < 58; y++)
                for (int dx = 0; dx < 64; dx++) {
                    int p = getpixel(the_document().avatar->frames[i], dx, y);
                    ASSERT_EQ(back_buffer_pixel(x + dx, 355 + y), p ? p : pattern_pixel(dx, y))
                        << "cell " << i << " at " << dx << ", " << y;
                }
            // The thumbnail takes rows 355..412 and the name 413..420, so rows 421..428 hold the
            // cell's colour with no text over it.
            EXPECT_TRUE(filled_with(x, 421, x + 63, 428, c.cell[i])) << "cell " << i;
            if (i < 3) {
                EXPECT_EQ(back_buffer_pixel(x + 70, 400), black) << "strip between cells";
            }
        }
        // Pixel (10, 20) was set in frame 3, so it must appear in the fourth cell at the same
        // offset: thumbnails are drawn at one window pixel per frame pixel.
        EXPECT_EQ(back_buffer_pixel(8 + 85 * 3 + 10, 355 + 20), 50);
        EXPECT_EQ(back_buffer_pixel(327, 400), makecol(0, 0, 64)) << "strip ends at 326";
    }

    // Each name in white, centred under its thumbnail, its top at 413.
    for (int i = 0; i < 4; i++) {
        // The bounds start inside out, so the first white pixel sets all four. If a name is
        // missing they stay that way, and the check that x1 <= x2 fails instead of the later ones
        // judging meaningless numbers.
        int x1 = WINDOW_W, x2 = -1, y1 = WINDOW_H, y2 = -1;
        for (int y = 405; y <= 430; y++)
            for (int x = 8 + 85 * i; x <= 71 + 85 * i; x++)
                if (back_buffer_pixel(x, y) == white) {
                    x1 = std::min(x1, x);
                    x2 = std::max(x2, x);
                    y1 = std::min(y1, y);
                    y2 = std::max(y2, y);
                }
        ASSERT_LE(x1, x2) << "label " << i;
        // The middle of a 64-pixel thumbnail is 32 to the right of its left edge, so 8 + 32 = 40
        // for the first cell. Two pixels of slack allow for names of odd width and for blank
        // columns in the letters.
        EXPECT_NEAR((x1 + x2) / 2.0, 40 + 85 * i, 2.0) << "label " << i;
        EXPECT_GE(y1, 413) << "label " << i;
        EXPECT_LE(y2, 420) << "label " << i;
    }
}

TEST_F(Screen, BlackOutlinesShowInEveryThumbnail) {
    // A black ring drawn in a face that is not the current one.
    int black = makecol(0, 0, 0);
    // If black were index 0 the ring would be see-through and the counts below would mean nothing.
    ASSERT_NE(black, 0);
    circle(the_document().avatar->frames[2], 32, 29, 10, black);
    set_current_face(0);
    compose_editor_screen();
    int x0 = frame_cell_left(2), ring = 0, around = 0;
    for (int y = 0; y < 58; y++)
        for (int x = 0; x < 64; x++) {
            // Black pixels are counted apart on and off the ring. Off the ring the thumbnail shows
            // the pattern, so a pattern containing black makes the second count rise above zero.
            bool on_ring = getpixel(the_document().avatar->frames[2], x, y) == black;
            bool shows_black = back_buffer_pixel(x0 + x, FRAME_STRIP_Y + y) == black;
            ring += on_ring && shows_black;
            around += !on_ring && shows_black;
        }
    EXPECT_GT(ring, 50);
    EXPECT_EQ(around, 0) << "see-through pixels look like the black outline";
}

TEST_F(Screen, CanvasShowsFiveByFiveBlocksOverThePattern) {
    BITMAP *f = current_frame_bitmap();
    putpixel(f, 0, 0, 50);
    putpixel(f, 63, 57, 51);
    rectfill(f, 10, 20, 12, 21, 52);
    compose_editor_screen();
    for (int y = 0; y < 290; y++)
        for (int x = 0; x < 320; x++) {
            // Five window pixels share one frame pixel, so offsets 50..54 read column 10. The
            // pattern is looked up by the undivided offset because it is not enlarged with the
            // frame.
            int p = getpixel(f, x / 5, y / 5);
            int expected = p ? p : pattern_pixel(x, y);
            ASSERT_EQ(back_buffer_pixel(8 + x, 57 + y), expected) << x << "," << y;
        }
    int bg = makecol(0, 0, 64);
    // These four points lie one pixel outside each side of the canvas and catch a block or pattern
    // drawn too far.
    EXPECT_EQ(back_buffer_pixel(7, 100), bg);
    EXPECT_EQ(back_buffer_pixel(328, 100), bg);
    EXPECT_EQ(back_buffer_pixel(100, 56), bg);
    EXPECT_EQ(back_buffer_pixel(100, 347), bg);
}

TEST_F(Screen, FloatingLayerAndOutlineOfTheSelection) {
    ShownEditing shown = shown_editing();
    putpixel(shown.floating, 0, 0, 60);
    putpixel(shown.floating, 2, 2, 61);
    // Cells 10..12 by 5..7 cover window columns 8 + 5 * 10 = 58 to 8 + 5 * 13 - 1 = 72 and rows 82
    // to 96. The layer's own pixel (0, 0) lands on the first of these cells, so its pixel (2, 2)
    // fills 68..72 by 92..96.
    shown.selection_rect = CellRect{10, 5, 12, 7};

    // At rest nothing is outlined, but the layer is drawn in every state.
    ASSERT_FALSE(shown.selection_outlined);
    compose_screen(shown);
    EXPECT_TRUE(filled_with(58, 82, 62, 86, 60));
    EXPECT_TRUE(filled_with(68, 92, 72, 96, 61));

    shown.selection_outlined = 1;
    compose_screen(shown);
    EXPECT_TRUE(outline_line(58, 82, 72, 82));
    EXPECT_TRUE(outline_line(58, 96, 72, 96));
    EXPECT_TRUE(outline_line(58, 82, 58, 96));
    EXPECT_TRUE(outline_line(72, 82, 72, 96));
    EXPECT_TRUE(filled_with(59, 83, 62, 86, 60)) << "outline runs on the outer pixels only";
    // Window pixel (65, 89) is in cell (11, 6), the middle of the selection. Neither the layer nor
    // the frame has a pixel there, so the pattern must show through both.
    EXPECT_EQ(back_buffer_pixel(65, 89), pattern_pixel(65 - 8, 89 - 57));

    // Touching the right and bottom edges, all four sides stay inside the clip.
    shown.selection_rect = CellRect{60, 50, 63, 57};
    compose_screen(shown);
    EXPECT_TRUE(outline_line(308, 307, 327, 307));
    EXPECT_TRUE(outline_line(308, 346, 327, 346));
    EXPECT_TRUE(outline_line(308, 307, 308, 346));
    EXPECT_TRUE(outline_line(327, 307, 327, 346));

    // Over a frame of black or of white pixels the outline still shows.
    for (int fill : {makecol(0, 0, 0), makecol(255, 255, 255)}) {
        // Black and white are the outline's own colours, so on either fill an outline in a single
        // colour would vanish, while an alternating one keeps pixels that differ.
        clear_to_color(current_frame_bitmap(), fill);
        shown.selection_rect = CellRect{10, 5, 20, 15};
        compose_screen(shown);
        EXPECT_TRUE(outline_line(58, 82, 112, 82)) << "over " << fill;
        EXPECT_TRUE(outline_line(58, 82, 58, 136)) << "over " << fill;
    }
    // The fill must go before the next case, which again expects an empty frame.
    clear_bitmap(current_frame_bitmap());

    // A selection hanging over the left edge is cut at the canvas.
    shown.selection_rect = CellRect{-1, 0, 2, 2};
    compose_screen(shown);
    // Cell -1 would begin at window column 3, so columns 3 and 7 are the ends of the part that
    // must be cut off.
    EXPECT_EQ(back_buffer_pixel(7, 60), makecol(0, 0, 64));
    EXPECT_EQ(back_buffer_pixel(3, 57), makecol(0, 0, 64));
}

TEST_F(Screen, MagnifierCentresOnThePixelUnderThePointer) {
    int white = makecol(255, 255, 255), black = makecol(0, 0, 0);
    BITMAP *f = current_frame_bitmap();
    putpixel(f, 63, 57, 50);
    putpixel(f, 62, 57, 51);
    putpixel(f, 63, 56, 52);
    // The canvas's bottom-right block.
    mouse_tick(327, 346, 0);
    compose_editor_screen();
    // The magnifier shows each frame pixel as a 10 x 10 block. The one under the pointer takes
    // 27..36 both ways, and its left neighbour 17..26, which is why (20, 30) reads colour 51.
    for (int y = 27; y <= 36; y++)
        for (int x = 27; x <= 36; x++)
            ASSERT_EQ(loupe_pixel(x, y), 50) << x << "," << y;
    EXPECT_EQ(loupe_pixel(20, 30), 51);
    EXPECT_EQ(loupe_pixel(30, 20), 52);
    EXPECT_EQ(loupe_pixel(45, 30), pattern_pixel(45, 30)) << "pattern right of the frame";
    EXPECT_EQ(loupe_pixel(30, 45), pattern_pixel(30, 45)) << "pattern below the frame";
    EXPECT_EQ(loupe_pixel(63, 57), pattern_pixel(63, 57));
    // Two square rings mark the centre, white at 25 and 38 and black at 26 and 37. Both lie on the
    // neighbouring blocks, so the centre block keeps its full 10 x 10 pixels.
    for (int i = 25; i <= 38; i++) {
        EXPECT_EQ(loupe_pixel(i, 25), white);
        EXPECT_EQ(loupe_pixel(i, 38), white);
        EXPECT_EQ(loupe_pixel(25, i), white);
        EXPECT_EQ(loupe_pixel(38, i), white);
    }
    for (int i = 26; i <= 37; i++) {
        EXPECT_EQ(loupe_pixel(i, 26), black);
        EXPECT_EQ(loupe_pixel(i, 37), black);
        EXPECT_EQ(loupe_pixel(26, i), black);
        EXPECT_EQ(loupe_pixel(37, i), black);
    }
}

TEST_F(Screen, MagnifierJustLeftOfTheCanvas) {
    putpixel(current_frame_bitmap(), 0, 10, 50);
    struct Case {
        int x;
        bool on_column_0;
    } cases[] = {{7, true}, {4, true}, {3, false}};
    for (const Case &c : cases) {
        mouse_tick(c.x, cell_y(10), 0);
        compose_editor_screen();
        // The expected columns match a division that rounds toward zero: (7 - 8) / 5 and (4 - 8) /
        // 5 are both 0, while (3 - 8) / 5 is -1. From x = 3 on the centre is therefore beside the
        // frame and shows the pattern.
        int expected = c.on_column_0 ? 50 : pattern_pixel(30, 30);
        EXPECT_EQ(loupe_pixel(30, 30), expected) << c.x;
    }
}

TEST_F(Screen, HoveredColourSwatchFollowsThePointer) {
    int L = column_left();
    putpixel(current_frame_bitmap(), 20, 30, 123);
    struct Case {
        int x, y, swatch; // -1: the palette frame picture shows
    } cases[] = {
        {WINDOW_W - 1 - 64 + 8 * 7 + 3, 81 + 3, 7},
        {cell_x(20), cell_y(30), 123},
        {cell_x(21), cell_y(30), 0},
        {2, 380, -1},
    };
    for (const Case &c : cases) {
        mouse_tick(c.x, c.y, 0);
        compose_editor_screen();
        // An empty canvas cell counts as hovering colour 0 and fills the swatch with it. Only a
        // pointer over neither the palette nor the canvas, as at (2, 380), leaves the frame
        // picture showing.
        if (c.swatch >= 0) {
            EXPECT_TRUE(filled_with(L + 3, 340, L + 66, 365, c.swatch)) << c.x << "," << c.y;
        } else {
            EXPECT_EQ(back_buffer_pixel(L + 3, 340),
                      getpixel(screen_bitmaps().palette_frame_image, 3, 291));
        }
    }
}

// Sum of the channel differences of two palette entries, on 0..63.
int colour_distance(int a, int b) {
    // Both arguments are palette indices, so results of makecol can be passed too. With channels
    // on 0..63 the largest possible sum is 189.
    const RGB &p = game_palette()[a], &q = game_palette()[b];
    return abs(p.r - q.r) + abs(p.g - q.g) + abs(p.b - q.b);
}

// The darkest colour one can draw with (index 0 is see-through).
int darkest_colour() {
    int best = 1;
    for (int i = 2; i < 256; i++)
        if (colour_distance(i, makecol(0, 0, 0)) < colour_distance(best, makecol(0, 0, 0)))
            best = i;
    return best;
}

// Pixels of a palette cell's 8 x 8 square that differ from the grid picture.
std::vector<std::pair<int, int>> marked_pixels(int index) {
    std::vector<std::pair<int, int>> marked;
    int x0, y0;
    palette_cell_origin(index, screen_bitmaps().palette_image->w, &x0, &y0);
    // A mark pixel that happens to have the colour of the grid picture beneath it is not listed,
    // so the result may hold fewer pixels than the mark has. An empty result means that the cell
    // looks just like the picture.
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            if (back_buffer_pixel(x0 + x, y0 + y) !=
                getpixel(screen_bitmaps().palette_image, x0 + x - (WINDOW_W - 1 - 64), y0 + y - 81))
                marked.push_back({x, y});
    return marked;
}

TEST_F(Screen, PaletteMarksTheCellsOfBothButtonsColours) {
    int white = makecol(255, 255, 255), black = makecol(0, 0, 0);
    // Left mark: white corner at the top left edged in black; right mark:
    // black corner at the bottom right edged in white.
    const std::vector<std::pair<int, int>> left_mark = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1},
                                                        {0, 2}, {3, 0}, {2, 1}, {1, 2}, {0, 3}};
    // The pairs cover two separate cells, the first and last cell in both roles, and one cell that
    // carries both marks.
    struct Case {
        int primary, secondary;
    } cases[] = {{9, 200}, {255, 0}, {0, 255}, {37, 37}};
    for (const Case &c : cases) {
        set_left_colour(c.primary);
        set_right_colour(c.secondary);
        compose_editor_screen();
        int x, y;
        palette_cell_origin(c.primary, 64, &x, &y);
        EXPECT_EQ(x, WINDOW_W - 1 - 64 + 8 * (c.primary % 8));
        EXPECT_EQ(y, 81 + 8 * (c.primary / 8));
        for (auto [dx, dy] : left_mark)
            EXPECT_EQ(back_buffer_pixel(x + dx, y + dy), dx + dy < 3 ? white : black)
                << "left mark of " << c.primary << " at " << dx << "," << dy;
        palette_cell_origin(c.secondary, 64, &x, &y);
        // The right mark is the left one turned half round with its colours swapped: offset (3, 0)
        // becomes (4, 7). The two cover opposite corners and never overlap, so both can be checked
        // in full when the cells are the same.
        for (auto [dx, dy] : left_mark)
            EXPECT_EQ(back_buffer_pixel(x + 7 - dx, y + 7 - dy), dx + dy < 3 ? black : white)
                << "right mark of " << c.secondary << " at " << dx << "," << dy;
        // Every other cell is as the grid picture draws it.
        for (int i = 0; i < 256; i++) {
            if (i != c.primary && i != c.secondary) {
                ASSERT_TRUE(marked_pixels(i).empty()) << "cell " << i << " is marked";
            }
        }
        // One mark has ten pixels and two have twenty. This is an upper limit, not an exact count,
        // because a mark pixel may match the picture below it.
        size_t expected = c.primary == c.secondary ? 20 : 10;
        EXPECT_LE(marked_pixels(c.primary).size(), expected);
    }
}

TEST_F(Screen, PaletteMarksShowOnEveryColour) {
    int white = makecol(255, 255, 255), black = makecol(0, 0, 0);
    for (int i = 0; i < 256; i++) {
        set_left_colour(i);
        set_right_colour(i);
        compose_editor_screen();
        int x, y;
        palette_cell_origin(i, 64, &x, &y);
        // Each mark has a pixel far from the cell's colour (at least half
        // the distance from black to white), and the two are not alike.
        int left_best = std::max(colour_distance(back_buffer_pixel(x, y), i),
                                 colour_distance(back_buffer_pixel(x + 3, y), i));
        int right_best = std::max(colour_distance(back_buffer_pixel(x + 7, y + 7), i),
                                  colour_distance(back_buffer_pixel(x + 4, y + 7), i));
        int far = colour_distance(white, black) / 2;
        EXPECT_GE(left_best, far) << "left mark on colour " << i;
        EXPECT_GE(right_best, far) << "right mark on colour " << i;
        EXPECT_NE(back_buffer_pixel(x, y), back_buffer_pixel(x + 7, y + 7));
    }
}

TEST_F(Screen, GridShowsBetweenCanvasCellsOnlyWhenOn) {
    BITMAP *f = current_frame_bitmap();
    int dark = darkest_colour();
    rectfill(f, 10, 10, 11, 11, dark);
    putpixel(f, 30, 30, makecol(255, 255, 255));
    int grid = grid_color();
    compose_editor_screen();
    // A copy of the window without the grid is kept here, before the grid is switched on, for both
    // comparisons below.
    BITMAP *off = create_bitmap(WINDOW_W, WINDOW_H);
    blit(screen_bitmaps().back_buffer, off, 0, 0, 0, 0, WINDOW_W, WINDOW_H);

    toggle_grid();
    ASSERT_EQ(the_view().show_grid, 1);
    compose_editor_screen();
    // The line between columns 10 and 11 runs over the dark pixels, the one
    // between rows 20 and 21 over the pattern; both differ from what they cross.
    EXPECT_EQ(back_buffer_pixel(8 + 5 * 11, 57 + 5 * 10 + 2), grid);
    EXPECT_EQ(back_buffer_pixel(8 + 5 * 11 + 1, 57 + 5 * 10 + 2), dark);
    EXPECT_EQ(back_buffer_pixel(8 + 5 * 20 + 2, 57 + 5 * 21), grid);
    EXPECT_EQ(back_buffer_pixel(8 + 5 * 30 + 2, 57 + 5 * 30), grid) << "over a light pixel";
    EXPECT_GE(colour_distance(grid, dark), 48);
    BITMAP *p = screen_bitmaps().canvas_pattern;
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 10; x++)
            EXPECT_GE(colour_distance(grid, getpixel(p, x, y)), 24) << "pattern " << x << "," << y;
    // Inside the cells, outside the canvas, in the magnifier and the frame
    // strip nothing changes.
    int changed_elsewhere = 0, lines = 0;
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++) {
            // The first canvas column and row are left out because lines run only between cells,
            // not along the canvas's left or top edge.
            bool on_line = x >= 8 && x <= 327 && y >= 57 && y <= 346 &&
                           (((x - 8) % 5 == 0 && x > 8) || ((y - 57) % 5 == 0 && y > 57));
            int now = back_buffer_pixel(x, y);
            if (on_line) {
                lines += now == grid;
            } else {
                changed_elsewhere += now != getpixel(off, x, y);
            }
        }
    EXPECT_EQ(changed_elsewhere, 0);
    // There are 63 upright lines of 290 pixels and 57 level ones of 320, and their 63 * 57
    // crossings would otherwise be counted twice: 18270 + 18240 - 3591 = 32919.
    EXPECT_EQ(lines, 63 * 290 + 57 * 320 - 63 * 57);

    toggle_grid();
    compose_editor_screen();
    int differ = 0;
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++)
            differ += back_buffer_pixel(x, y) != getpixel(off, x, y);
    EXPECT_EQ(differ, 0) << "hidden again";
    destroy_bitmap(off);
}

TEST_F(Screen, LeavesSolidDrawingAndTheWholeClip) {
    ShownEditing shown = shown_editing();
    shown.selection_outlined = 1;
    shown.selection_rect = CellRect{1, 1, 5, 5};
    compose_screen(shown);
    int x1, y1, x2, y2;
    // Allegro's clip limits are inclusive, so a clip covering the whole back buffer ends at width
    // - 1 and height - 1. A narrower clip left behind by the canvas or outline would cut off
    // whatever is drawn next.
    get_clip_rect(screen_bitmaps().back_buffer, &x1, &y1, &x2, &y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(x2, WINDOW_W - 1);
    EXPECT_EQ(y2, WINDOW_H - 1);
    // Allegro's drawing mode is global, not kept per bitmap, so a plain fill on a new bitmap shows
    // which mode the composing left. Any mode that skips or alters pixels would break the even
    // colour 7.
    BITMAP *b = create_bitmap(16, 16);
    rectfill(b, 0, 0, 15, 15, 7);
    int solid = 1;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            solid &= getpixel(b, x, y) == 7;
    destroy_bitmap(b);
    EXPECT_TRUE(solid) << "drawing mode left at solid";
}

} // namespace
