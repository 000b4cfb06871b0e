/*
 * Drives the running editor as a user would, with X key and pointer events, and judges it by what
 * its window and title show. Most of the fixture's methods send input and then wait until a Check,
 * a predicate on a screenshot, holds; on a time-out the Check's own message becomes the test
 * failure. Expected text is rendered here with Allegro's font and expected colours come from the
 * editor's resource file, so both compare pixel for pixel. Positions are in 1x editor pixels:
 * pointer moves are scaled up, and screenshots are taken with the same scale. Checks on
 * see-through cells need the picture kept by capture_blank, so a test calls it on a fresh avatar
 * before it draws.
 */
#include <allegro.h>

#include "tests/e2e/editor_driver.h"

#include <dirent.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Colours of the dialog theme as the window shows them.
const Rgb GREY = palette_rgb(48, 48, 48);
const Rgb WHITE = palette_rgb(63, 63, 63);
const Rgb DARK = palette_rgb(32, 32, 32);
const Rgb BLACK = palette_rgb(0, 0, 0);
// Title bars of the dialogs. The editor's own background is the darker palette_rgb(0, 0, 16), so
// the two can be told apart.
const Rgb NAVY = palette_rgb(0, 0, 32);

// Where the pointer touches nothing: right of the tool bar, above the palette.
const int REST_X = 395, REST_Y = 30;

// Left edges of the titles in the menu bar, indexed by MenuTitle; open_menu presses 20 pixels to
// the right of them.
const int MENU_LEFT[] = {0, 48, 96, 152, 200};
// The left edges of the drop-downs: 7 to the right of their titles, the Edit,
// Image and View menus further left so that their submenus open on their
// right.
const int DROP_DOWN_LEFT[] = {7, 44, 92, 130, 207};

// Rows of the pixels of a w x h area for which ink(x, y) holds, cropped to them.
template <typename Ink> std::vector<std::string> cropped_ink(int w, int h, Ink ink) {
    // The bounds start inside out. Without any ink x2 and y2 stay -1, the loop over the rows does
    // not run, and the result is empty.
    int x1 = w, y1 = h, x2 = -1, y2 = -1;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (ink(x, y)) {
                x1 = std::min(x1, x);
                x2 = std::max(x2, x);
                y1 = std::min(y1, y);
                y2 = std::max(y2, y);
            }
    std::vector<std::string> rows;
    // Ink at (2, 1) and (4, 1) alone gives the single row "#.#": margins are lost, gaps inside are
    // kept.
    for (int y = y1; y <= y2; y++) {
        std::string row;
        for (int x = x1; x <= x2; x++)
            row += ink(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The ink of one line, cropped, so it can be compared with text found anywhere in a shot.
std::vector<std::string> text_ink(const std::string &text) {
    return text_block_ink({text}, 0, false);
}

// Black pixels of a rectangle of the shot, cropped to them.
std::vector<std::string> shot_ink(const Shot &s, int x1, int y1, int x2, int y2) {
    return colour_ink(s, x1, y1, x2, y2, BLACK);
}

bool row_has(const Shot &s, int y, int x1, int x2, Rgb c) {
    for (int x = x1; x <= x2; x++)
        if (s.at(x, y) == c)
            return true;
    return false;
}

// Matches text lines one below the other in a rectangle: each line's ink
// from the first row with ink on. The row after the last line, or -1.
int text_lines_at(const Shot &s, int x1, int y1, int x2, int y2,
                  const std::vector<std::string> &lines, std::string *why) {
    int y = y1;
    for (const std::string &line : lines) {
        // Skips to the next row with ink, which is where the cropped ink of the line has to start.
        while (y <= y2 && !row_has(s, y, x1, x2, BLACK))
            y++;
        // An empty line gives no rows here and matches without using any up, but ink must still
        // follow it.
        std::vector<std::string> want = text_ink(line);
        // Lines may touch: a descender above, the next line's top below.
        if (y > y2 || shot_ink(s, x1, y, x2, y + (int)want.size() - 1) != want) {
            *why = "text \"" + line + "\" not found";
            return -1;
        }
        y += (int)want.size();
    }
    return y;
}

// What the command prints; nothing when it fails.
std::string read_pipe(const std::string &command) {
    // A failed command's partial output is dropped, so callers notice the failure when they parse
    // the text or compare its size.
    int status = 0;
    std::string out = output_of(command, &status);
    return status == 0 ? out : std::string();
}

} // namespace

// Draws the lines as the editor would, into a memory bitmap, and returns their cropped ink.
// Spacing is the distance from one line's top to the next, so it has to equal the spacing the
// editor uses for that text or nothing matches.
std::vector<std::string> text_block_ink(const std::vector<std::string> &lines, int spacing,
                                        bool centred) {
    int tw = 0, th = text_height(font);
    for (const std::string &line : lines)
        tw = std::max(tw, text_length(font, line.c_str()));
    // One pixel of margin on each side. With a font 8 high, two lines and a spacing of 10 the
    // bitmap is 30 high, and the last line fills rows 11 to 18.
    BITMAP *b = create_bitmap(tw + 2, th + 2 + spacing * (int)lines.size());
    if (!b)
        return {};
    clear_to_color(b, 0);
    // An empty line draws nothing but still moves the next one down by the spacing. Mode -1 leaves
    // the background alone, so lines that overlap do not wipe each other out.
    for (size_t i = 0; i < lines.size(); i++) {
        int y = 1 + spacing * (int)i;
        if (centred)
            textout_centre_ex(b, font, lines[i].c_str(), 1 + tw / 2, y, 1, -1);
        else
            textout_ex(b, font, lines[i].c_str(), 1, y, 1, -1);
    }
    std::vector<std::string> rows =
        cropped_ink(b->w, b->h, [b](int x, int y) { return getpixel(b, x, y) != 0; });
    destroy_bitmap(b);
    return rows;
}

// The rectangle includes both corners. Only exact matches of the colour count, and the result is
// cropped, so it says how the ink looks but not where in the rectangle it lies.
std::vector<std::string> colour_ink(const Shot &s, int x1, int y1, int x2, int y2, Rgb c) {
    return cropped_ink(x2 - x1 + 1, y2 - y1 + 1,
                       [&](int x, int y) { return s.at(x1 + x, y1 + y) == c; });
}

// Cells outside the frame are ignored, so the shapes below may run over the edge and are clipped.
void FrameModel::set(int x, int y, int i) {
    if (x >= 0 && y >= 0 && x < CELLS_W && y < CELLS_H)
        index[y * CELLS_W + x] = i;
}

// Any two opposite corners will do, in either order, as for a drag in any direction.
void FrameModel::fill_rect(int x1, int y1, int x2, int y2, int i) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); y++)
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); x++)
            set(x, y, i);
}

void FrameModel::outline_rect(int x1, int y1, int x2, int y2, int i) {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); x++) {
        set(x, y1, i);
        set(x, y2, i);
    }
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); y++) {
        set(x1, y, i);
        set(x2, y, i);
    }
}

// Loads what the checks compare against. Each early return leaves ok unset, which SetUp reports;
// it is set only after every picture has been read.
EditorResources::EditorResources() {
    // SYSTEM_NONE starts Allegro without a window or a display driver: memory bitmaps, fonts and
    // data files are all that is needed here.
    install_allegro(SYSTEM_NONE, &errno, atexit);
    // Must come before the pictures are loaded: at depth 8 getpixel returns palette indices, which
    // is what tool_bars stores and shown() takes.
    set_color_depth(8);
    // The "#" makes Allegro open a named object inside the data file.
    std::string dat = std::string(ZARVO_RUN_DIR) + "/zarvo.dat#";
    PALETTE pal;
    BITMAP *p = load_pcx((dat + "c9a00-00_pcx").c_str(), pal);
    if (!p)
        return;
    // Only the palette of this picture is wanted.
    destroy_bitmap(p);
    for (int i = 0; i < 256; i++) {
        // Allegro's palette components run from 0 to 63, hence the name; shown() turns them into
        // the colours of the window.
        pal63[i][0] = pal[i].r;
        pal63[i][1] = pal[i].g;
        pal63[i][2] = pal[i].b;
    }
    BITMAP *panel = load_pcx((dat + "drawing_palette_gui.pcx").c_str(), nullptr);
    if (!panel)
        return;
    panel_width = panel->w;
    destroy_bitmap(panel);
    for (int t = 0; t < 9; t++) {
        BITMAP *b = load_pcx((dat + "drawing_tool_" + std::to_string(t) + ".pcx").c_str(), nullptr);
        // The loops below read 288 x 32 pixels, so a smaller picture is refused first.
        if (!b || b->w < 288 || b->h < 32) {
            if (b)
                destroy_bitmap(b);
            return;
        }
        // Row by row: the pixel at (x, y) is entry y * 288 + x, as tool_is reads it.
        std::vector<int> px;
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 288; x++)
                px.push_back(getpixel(b, x, y));
        // Added in the order of t, so that a ToolButton can serve as the index.
        tool_bars.push_back(px);
        destroy_bitmap(b);
    }
    ok = true;
}

Rgb EditorResources::shown(int i) const {
    return palette_rgb(pal63[i][0], pal63[i][1], pal63[i][2]);
}

bool run_command(const std::string &command) {
    int status = system(command.c_str());
    // True only for a normal exit with status 0; a shell that could not be started (-1) and death
    // by a signal both count as failure.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

::testing::AssertionResult is_avatar_picture(const ForeignPicture &pic) {
    // Four frames of 64 columns side by side make the width of 256. PseudoClass is ImageMagick's
    // word for a picture with a colour map, which has to have all 256 entries.
    if (pic.width != 256 || pic.height != 58 || pic.depth != 8 ||
        pic.storage_class != "PseudoClass" || pic.colormap.size() != 256u)
        return ::testing::AssertionFailure()
               << pic.width << " x " << pic.height << ", " << pic.depth << " bits, "
               << pic.storage_class << ", " << pic.colormap.size() << " palette entries";
    return ::testing::AssertionSuccess();
}

bool read_rgba(const std::string &path, Rgba *out) {
    std::string size = output_of("/usr/bin/identify -format '%w %h' '" + path + "' 2>/dev/null");
    if (sscanf(size.c_str(), "%d %d", &out->w, &out->h) != 2)
        return false;
    out->bytes = output_of("/usr/bin/convert '" + path + "' -depth 8 rgba:-");
    // Four bytes a pixel. Comparing the size also catches a conversion that failed or stopped half
    // way.
    return out->bytes.size() == (size_t)out->w * out->h * 4;
}

// Fills in the size, colour map and pixels as ImageMagick sees them. Colour map and pixels are
// appended, so the caller passes a fresh ForeignPicture.
bool read_with_imagemagick(const std::string &path, ForeignPicture *out) {
    // %r prints the storage class and then the colour space; reading a single word keeps just the
    // class.
    std::istringstream facts(read_pipe("/usr/bin/identify -format '%w %h %z %r' '" + path + "'"));
    if (!(facts >> out->width >> out->height >> out->depth >> out->storage_class))
        return false;
    std::istringstream verbose(read_pipe("/usr/bin/identify -verbose '" + path + "'"));
    std::string line;
    bool in_map = false;
    // The colour map is available only as text in the verbose report, in lines such as "0:
    // (0,0,0)" under the heading "Colormap:".
    while (std::getline(verbose, line)) {
        if (line.find("Colormap:") != std::string::npos) {
            in_map = true;
            continue;
        }
        int i, r, g, b;
        // Entries have to arrive numbered 0, 1, 2 and so on. The first line that does not continue
        // the count ends the map, so lines of a similar shape further down are not taken for
        // entries.
        if (in_map && sscanf(line.c_str(), " %d: (%d,%d,%d", &i, &r, &g, &b) == 4 &&
            i == (int)out->colormap.size())
            out->colormap.push_back(Rgb{r, g, b});
        else if (in_map)
            in_map = false;
    }
    std::string raw = read_pipe("/usr/bin/convert '" + path + "' -depth 8 rgb:-");
    if (raw.size() != (size_t)out->width * out->height * 3)
        return false;
    // Three bytes a pixel. Through unsigned char a byte of 0xFC becomes 252; a signed char would
    // make it -4.
    for (size_t i = 0; i < raw.size(); i += 3)
        out->pixels.push_back(
            Rgb{(unsigned char)raw[i], (unsigned char)raw[i + 1], (unsigned char)raw[i + 2]});
    return true;
}

// The second check runs only when the first holds, so the message is that of the one that failed.
// Both are copied into the result, so temporaries may be passed.
Check both(const Check &a, const Check &b) {
    return [a, b](const Shot &s, std::string *why) { return a(s, why) && b(s, why); };
}

// Every pixel from x1 to x2 must be black or white, and both must occur. For 10 to 17, five black
// and three white pass while eight black fail; how the dashes are arranged does not matter.
Check selection_outline_row(int x1, int x2, int y) {
    return [x1, x2, y](const Shot &s, std::string *why) {
        int black = 0, white = 0;
        for (int x = x1; x <= x2; x++) {
            black += s.at(x, y) == BLACK;
            white += s.at(x, y) == WHITE;
        }
        *why = "outline row " + std::to_string(y) + " has " + std::to_string(black) +
               " black and " + std::to_string(white) + " white pixels";
        return black > 0 && white > 0 && black + white == x2 - x1 + 1;
    };
}

void EditorTest::SetUp() {
    ASSERT_TRUE(x.ok()) << "no X server";
    ASSERT_TRUE(res.ok) << "resource file not readable";
    // Keys are held until taken, which may be long: no repeats meanwhile.
    XAutoRepeatOff(dpy());
    // Makes sure the server has handled the request before the editor starts.
    XSync(dpy(), False);
    editor = start_editor();
    w = find_editor_window(start_timeout_ms());
    ASSERT_NE(w, 0u) << editor->stderr_text();
    // The first frame is on screen once the background shows.
    if (starts_empty) {
        // (150, 200) lies in the empty canvas area. A fixture whose editor starts with a picture
        // clears starts_empty and has to wait for a sign of its own.
        ASSERT_TRUE(wait_for(pixel_is(150, 200, palette_rgb(0, 0, 16)), start_timeout_ms()));
    }
    // Otherwise the pointer could lie over something that reacts to it and change what the first
    // checks see.
    rest_pointer();
}

// Reads editor_args when called, so a fixture sets its arguments in its constructor, before SetUp
// runs.
std::unique_ptr<Program> EditorTest::start_editor() {
    return std::make_unique<Program>(x, dir.path(), editor_binary, editor_args);
}

void EditorTest::TearDown() {
    // The window number is 0 when no window was found or when editor_exits has seen the program
    // end; then there is nothing to photograph.
    if (!HasFailure() || !w)
        return;
    // Saved before the rename below, so that the picture moves along with the folder.
    shot().save_ppm(dir.file("failure.ppm"));
    // Kept under another name, so the working directory is not removed.
    std::string kept = dir.path() + "-failed";
    if (rename(dir.path().c_str(), kept.c_str()) == 0)
        ADD_FAILURE() << "window at the failure: " << kept << "/failure.ppm";
}

// title_for("", true) gives "*Zarvo Avatar Editor - Untitled"; a file name is shown with its path
// in the test's folder.
std::string EditorTest::title_for(const std::string &file, bool modified) const {
    return std::string(modified ? "*" : "") + "Zarvo Avatar Editor - " +
           (file.empty() ? std::string("Untitled") : dir.file(file));
}

Check EditorTest::title_is(const std::string &expected) const {
    // The shot is not used: the title is read afresh each time the check runs.
    return [this, expected](const Shot &, std::string *why) {
        std::string now = title();
        *why = "title \"" + now + "\", not \"" + expected + "\"";
        return now == expected;
    };
}

// For files whose full path the test does not spell out. The title has to begin with the program's
// name, so one with the "*" of unsaved changes does not match.
Check EditorTest::title_names(const std::string &path_end) const {
    return [this, path_end](const Shot &, std::string *why) {
        std::string now = title();
        const std::string start = "Zarvo Avatar Editor - ";
        *why = "title \"" + now + "\"";
        // The length is compared first, so that the path's end cannot overlap the program's name
        // and the subtraction in the next line cannot go below zero.
        return now.rfind(start, 0) == 0 && now.size() >= start.size() + path_end.size() &&
               now.compare(now.size() - path_end.size(), path_end.size(), path_end) == 0;
    };
}

Check EditorTest::pixel_is(int px, int py, Rgb c) const {
    return [px, py, c](const Shot &s, std::string *why) {
        *why = "(" + std::to_string(px) + ", " + std::to_string(py) + ") shows " +
               to_string(s.at(px, py)) + ", not " + to_string(c);
        return s.at(px, py) == c;
    };
}

Check EditorTest::cell_is(int cx, int cy, int i) const {
    // The middle of the 5 x 5 block: cell (10, 20) starts at (58, 157) and is judged at (60, 159).
    int px = block_x(cx) + 2, py = block_y(cy) + 2;
    return [this, cx, cy, i, px, py](const Shot &s, std::string *why) {
        // Index 0 is see-through and shows the background pattern, which differs from place to
        // place, so it is compared with the same pixel of the blank picture.
        Rgb want = i ? res.shown(i) : blank.at(px, py);
        *why = "cell (" + std::to_string(cx) + ", " + std::to_string(cy) + ") shows " +
               to_string(s.at(px, py)) + ", not index " + std::to_string(i);
        return s.at(px, py) == want;
    };
}

// Compares the whole canvas, and the thumbnail of the given frame, with the model. The canvas
// shows the current frame only, so that has to be the frame passed in.
Check EditorTest::frame_is(const FrameModel &model, int frame, bool inner_only) const {
    return [this, model, frame, inner_only](const Shot &s, std::string *why) {
        std::ostringstream out;
        out << "frame " << frame << ":";
        int wrong = 0;
        for (int cy = 0; cy < CELLS_H; cy++)
            for (int cx = 0; cx < CELLS_W; cx++) {
                int i = model.at(cx, cy);
                // Offsets 0 to 4 cover the whole block; inner_only takes 1 to 3 and so ignores
                // whatever is drawn over the blocks' edges.
                int lo = inner_only ? 1 : 0, hi = inner_only ? 3 : 4;
                bool bad = false;
                Rgb seen{0, 0, 0};
                // Stops at the first wrong pixel, which leaves its colour in seen for the message.
                for (int dy = lo; dy <= hi && !bad; dy++)
                    for (int dx = lo; dx <= hi && !bad; dx++) {
                        int px = block_x(cx) + dx, py = block_y(cy) + dy;
                        seen = s.at(px, py);
                        bad = seen != (i ? res.shown(i) : blank.at(px, py));
                    }
                // Every difference is counted but only the first four are described. The increment
                // is reached only for a wrong cell, because && stops before it otherwise.
                if (bad && wrong++ < 4)
                    out << " canvas cell (" << cx << ", " << cy << ") shows " << to_string(seen)
                        << " for index " << i << ";";
                // Thumbnails show one pixel per cell and start 85 apart: cell (3, 4) of frame 1 is
                // at (96, 359).
                int tx = 8 + 85 * frame + cx, ty = 355 + cy;
                // The see-through background of every thumbnail is taken from frame 0's place in
                // the blank picture.
                Rgb want = i ? res.shown(i) : blank.at(8 + cx, ty);
                if (s.at(tx, ty) != want && wrong++ < 4)
                    out << " thumbnail pixel (" << cx << ", " << cy << ") shows "
                        << to_string(s.at(tx, ty)) << " for index " << i << ";";
            }
        out << " " << wrong << " differences";
        *why = out.str();
        return wrong == 0;
    };
}

Check EditorTest::crisp() const {
    return [](const Shot &s, std::string *why) {
        *why = "a block of the window is not of one colour";
        return s.crisp();
    };
}

Check EditorTest::tool_is(ToolButton tool) const {
    return [this, tool](const Shot &s, std::string *why) {
        *why = "tool bar does not show tool " + std::to_string(tool);
        // The whole bar is compared, not just one button, so the other tools must also show as not
        // chosen.
        const std::vector<int> &bar = res.tool_bars[tool];
        for (int y = 0; y < 32; y++)
            for (int x0 = 0; x0 < 288; x0++)
                if (s.at(x0, 16 + y) != res.shown(bar[y * 288 + x0]))
                    return false;
        return true;
    };
}

// Matches an alert with exactly this number of buttons and exactly these lines of text. The box is
// filled in only on a match, and since the check may run many times, the pointer has to stay valid
// until the waiting is over.
Check EditorTest::alert_is(int buttons, const std::vector<std::string> &lines,
                           AlertBox *box) const {
    return [buttons, lines, box](const Shot &s, std::string *why) {
        AlertBox found;
        *why = "no alert";
        if (!find_alert(s, &found))
            return false;
        if ((int)found.buttons.size() != buttons) {
            *why = "alert with " + std::to_string(found.buttons.size()) + " buttons";
            return false;
        }
        // Three pixels in from each side lies the plain grey inside the raised frame.
        int y = text_lines_at(s, found.x1 + 3, found.text_top, found.x2 - 3, found.text_bottom,
                              lines, why);
        if (y < 0)
            return false;
        // Ink left below the last expected line means that the alert says more than was asked for.
        // When the lines reach the end of the text area there is nothing left to look at.
        if (y <= found.text_bottom &&
            !shot_ink(s, found.x1 + 3, y, found.x2 - 3, found.text_bottom).empty()) {
            *why = "alert with more text than \"" + lines.back() + "\"";
            return false;
        }
        if (box)
            *box = found;
        return true;
    };
}

Check EditorTest::no_alert() const {
    return [](const Shot &s, std::string *why) {
        AlertBox b;
        *why = "an alert is open";
        return !find_alert(s, &b);
    };
}

// The window is 408 x 440 at 1x, so the centred box starts at x = (408 - 320) / 2 = 44 and y =
// (440 - 240) / 2 = 100.
Check EditorTest::selector_is(const std::string &title_text) const {
    return [title_text](const Shot &s, std::string *why) {
        *why = "no file selector \"" + title_text + "\"";
        // The 320 x 240 selector's raised frame, centred; its title on top.
        return s.at(44, 100) == GREY && s.at(45, 101) == WHITE && s.at(45, 150) == WHITE &&
               s.at(46, 102) == GREY && shot_ink(s, 47, 103, 360, 122) == text_ink(title_text);
    };
}

Check EditorTest::no_selector() const {
    return [](const Shot &s, std::string *why) {
        *why = "the file selector is open";
        // One pixel of the frame's white edge decides. It lies over canvas cell (7, 8), so the
        // check relies on that cell not being white.
        return s.at(45, 101) != WHITE;
    };
}

// Finds a centred dialog by its size alone, not by its text. Here w and h are the dialog's size,
// not the fixture's window.
Check EditorTest::dialog_is(int w, int h) const {
    return [w, h](const Shot &s, std::string *why) {
        *why = "no dialog of " + std::to_string(w) + " x " + std::to_string(h);
        // For 320 x 156 in a 408 x 440 window: x1 = 44, y1 = 142 and x2 = 363. The pixels just
        // outside x1 and x2 must not be navy, or a wider dialog would pass too.
        int x1 = (s.width() - w) / 2, y1 = (s.height() - h) / 2, x2 = x1 + w - 1;
        // The title bar's ends, left of its text and right of it.
        return s.at(x1 + 4, y1 + 8) == NAVY && s.at(x2 - 10, y1 + 8) == NAVY &&
               s.at(x1 + 5, y1 + h - 5) == GREY && s.at(x1 - 1, y1 + 8) != NAVY &&
               s.at(x2 + 1, y1 + 8) != NAVY;
    };
}

Check EditorTest::no_dialog(int w, int h) const {
    Check shown = dialog_is(w, h);
    return [shown](const Shot &s, std::string *why) {
        // The inner check would write its own reason, which makes no sense for the opposite
        // question.
        std::string ignored;
        *why = "the dialog is open";
        return !shown(s, &ignored);
    };
}

Check EditorTest::help_is(const std::string &first_line) const {
    return [first_line](const Shot &s, std::string *why) {
        *why = "no help window";
        // It covers the editor: navy title bar, grey "Okay" button.
        if (s.at(300, 10) != NAVY || s.at(1, 1) != WHITE || s.at(20, 418) != GREY)
            return false;
        // Without a line any page of the help will do.
        if (first_line.empty())
            return true;
        return text_lines_at(s, 10, 34, 380, 60, {first_line}, why) >= 0;
    };
}

// The strip takes up the columns right of the 288 pixel wide tool bar. All white ink in it has to
// match, so additional text fails, and an empty list asks for a strip without text.
Check EditorTest::status_is(const std::vector<std::string> &lines) const {
    return [lines](const Shot &s, std::string *why) {
        std::string joined;
        for (const std::string &line : lines)
            joined += (joined.empty() ? "" : " / ") + line;
        *why = "the status strip does not say \"" + joined + "\"";
        return colour_ink(s, 288, 16, 407, 47, WHITE) ==
               text_block_ink(lines, text_height(font) + 2, false);
    };
}

Check EditorTest::no_help() const {
    return [](const Shot &s, std::string *why) {
        *why = "the help window is open";
        return s.at(300, 10) != NAVY;
    };
}

::testing::AssertionResult EditorTest::wait_for(const Check &check, int timeout_ms,
                                                int interval_ms) {
    return wait_on_window(w, check, timeout_ms, interval_ms);
}

::testing::AssertionResult EditorTest::wait_on_window(Window win, const Check &check,
                                                      int timeout_ms, int interval_ms) {
    // Keeps the reason from the latest try, which is the one reported after a time-out.
    std::string why;
    auto holds = [&] {
        // Each try takes a new shot, and one that cannot be taken counts as not yet. Passing the
        // scale lets the checks use 1x positions at every window size.
        Shot s(dpy(), win, scale);
        return s.ok() && check(s, &why);
    };
    if (wait_until(holds, timeout_ms, interval_ms))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why;
}

void EditorTest::rest_pointer() {
    point_at(REST_X, REST_Y);
}

void EditorTest::point_at(int px, int py) {
    // Aims at the middle of the scaled block: at scale 4, pixel 10 covers 40 to 43 and the pointer
    // goes to 42.
    pointer_to(dpy(), w, px * scale + scale / 2, py * scale + scale / 2);
}

// Does not wait for any effect; the caller checks the result.
void EditorTest::click_at(int px, int py, int button, int hold_ms) {
    click(dpy(), w, px * scale + scale / 2, py * scale + scale / 2, button, hold_ms);
}

::testing::AssertionResult EditorTest::keys_until(const std::vector<KeySym> &syms,
                                                  const Check &taken) {
    // Keys go down in the order given, so a modifier comes first, and they stay down until the
    // check holds. A slow editor thus has the whole time-out to notice them.
    for (KeySym k : syms) {
        key_down(dpy(), k);
        sleep_ms(20);
    }
    sleep_ms(40);
    ::testing::AssertionResult result = wait_for(taken);
    // Released last to first, so that the modifier outlasts the key it modifies. This happens
    // after a time-out too, or the keys would still be down in later steps.
    for (auto it = syms.rbegin(); it != syms.rend(); ++it) {
        key_up(dpy(), *it);
        sleep_ms(20);
    }
    return result;
}

::testing::AssertionResult EditorTest::click_until(int px, int py, int button, const Check &taken) {
    // A press that reaches a loaded program before the pointer's move is
    // taken where the pointer was: let go, and press again.
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    // Up to three presses of two seconds each. The click may therefore be taken more than once, so
    // it suits actions that can be repeated without harm, such as choosing a colour.
    for (int attempt = 0; attempt < 3 && !result; attempt++) {
        point_at(px, py);
        button_down(dpy(), button);
        sleep_ms(40);
        // The button is still down while the check runs, so the effect has to show on the press
        // and not only on the release.
        result = wait_for(taken, 2000);
        button_up(dpy(), button);
        sleep_ms(30);
    }
    return result;
}

// For keys that should change nothing, so that there is no effect to wait for: they are simply
// held for 300 ms.
void EditorTest::hold_keys(const std::vector<KeySym> &syms) {
    key_chord(dpy(), syms, 300);
}

void EditorTest::tap(KeySym sym) {
    key_tap(dpy(), sym);
}

void EditorTest::open_menu(MenuTitle title) {
    // The drop-down's left edge reaches below the tool bar.
    ASSERT_TRUE(click_until(MENU_LEFT[title] + 20, 8, 1, drop_down_is(title))) << "menu not open";
}

Check EditorTest::drop_down_is(MenuTitle title) const {
    // The white inner edge of the drop-down's left side; row 50 is just below the tool bar, which
    // ends at row 47.
    return pixel_is(DROP_DOWN_LEFT[title] + 1, 50, WHITE);
}

void EditorTest::choose(MenuTitle title, int item) {
    open_menu(title);
    // Items are 12 pixels high and the first is hit at y = 22, so item 3 is clicked at y = 58.
    click_at(DROP_DOWN_LEFT[title] + 17, 22 + 12 * item, 1, 150);
}

void EditorTest::choose_turn(TurnItem item) {
    open_menu(IMAGE_MENU);
    // Pointing at the Turn item is enough to open its submenu; no click is needed.
    point_at(DROP_DOWN_LEFT[IMAGE_MENU] + 17, 22 + 12 * IMAGE_TURN);
    // The child menu opens on the right of the Image menu.
    ASSERT_TRUE(wait_for(pixel_is(201, 56, WHITE))) << "Turn menu not open";
    // The submenu's items are 12 apart as well, the first at y = 61.
    click_at(240, 61 + 12 * item, 1, 150);
}

void EditorTest::pick_colour(int index, int button) {
    // The swatches of the chosen colours lie in the panel at the window's right edge: the left
    // button's 17 pixels into it, the other's 51.
    int swatch_x = 408 - res.panel_width + (button == 1 ? 17 : 51);
    // The palette has eight cells of 8 x 8 pixels in a row: index 10 is in column 2, row 1 and is
    // clicked at (363, 93). Success is read from the swatch.
    ASSERT_TRUE(click_until(343 + 8 * (index % 8) + 4, 81 + 8 * (index / 8) + 4, button,
                            pixel_is(swatch_x, 64, res.shown(index))))
        << "colour " << index << " not chosen";
}

void EditorTest::pick_tool(ToolButton tool) {
    // The buttons are 32 wide, so tool 4 is clicked in its middle, at x = 144.
    ASSERT_TRUE(click_until(16 + 32 * tool, 32, 1, tool_is(tool)));
}

void EditorTest::pick_frame(int frame) {
    // The colour that marks the current frame is read from the blank picture, so capture_blank
    // must have run.
    ASSERT_TRUE(blank.ok());
    // The current frame's cell is green, as frame 0's in the blank window.
    ASSERT_TRUE(click_until(8 + 85 * frame + 32, 355 + 29, 1,
                            pixel_is(71 + 85 * frame, 428, blank.at(71, 428))))
        << "frame " << frame << " not chosen";
}

// Here i is the index the cell should show afterwards. It does not choose a colour; pick_colour
// has to be called first.
void EditorTest::click_cell(int cx, int cy, int i, int button) {
    ASSERT_TRUE(click_until(block_x(cx) + 2, block_y(cy) + 2, button, cell_is(cx, cy, i)));
}

void EditorTest::drag_cells(const std::vector<std::pair<int, int>> &cells, const Check &taken,
                            const Check &done, int button) {
    // The first cell is where the button goes down, so there has to be one.
    ASSERT_FALSE(cells.empty());
    // A press that reaches a loaded program before the pointer's move is
    // taken where the pointer was: let go, and press again.
    ::testing::AssertionResult pressed = ::testing::AssertionFailure();
    for (int attempt = 0; attempt < 3 && !pressed; attempt++) {
        if (attempt) {
            // Ends the press that was not taken; without this the next one would not be a new
            // press.
            button_up(dpy(), button);
            sleep_ms(30);
        }
        point_at(block_x(cells[0].first) + 2, block_y(cells[0].second) + 2);
        button_down(dpy(), button);
        pressed = wait_for(taken, 3000);
    }
    if (pressed) {
        for (size_t i = 1; i < cells.size(); i++) {
            point_at(block_x(cells[i].first) + 2, block_y(cells[i].second) + 2);
            // Gives the editor time to see each position on the way; moves sent at once could be
            // taken as a single jump.
            sleep_ms(40);
        }
    }
    ::testing::AssertionResult finished = pressed ? wait_for(done) : pressed;
    // The result was judged with the button still down. It is let go before the assertions,
    // because a failed one returns at once and would leave it pressed.
    button_up(dpy(), button);
    sleep_ms(30);
    ASSERT_TRUE(pressed) << "press not taken";
    ASSERT_TRUE(finished) << "drag not followed";
}

void EditorTest::capture_blank() {
    // This pixel is green only while frame 0 is the current one, and pick_frame looks for the same
    // colour under the other frames.
    ASSERT_TRUE(wait_for(pixel_is(71, 428, palette_rgb(0, 32, 0))))
        << "no frame strip with frame 0 current";
    // From now on this is what index 0 looks like in cell_is, frame_is and read_canvas, so nothing
    // may have been drawn yet.
    blank = shot();
}

// Turns the canvas back into indices by the middle pixel of each block: 0 where it looks as in the
// blank picture, the first candidate with that colour, or -1 when none has it.
FrameModel EditorTest::read_canvas(const Shot &s, const std::vector<int> &candidates) const {
    FrameModel m;
    for (int cy = 0; cy < CELLS_H; cy++)
        for (int cx = 0; cx < CELLS_W; cx++) {
            int px = block_x(cx) + 2, py = block_y(cy) + 2;
            Rgb c = s.at(px, py);
            int found = c == blank.at(px, py) ? 0 : -1;
            for (int i : candidates)
                if (found < 0 && c == res.shown(i))
                    found = i;
            m.set(cx, cy, found);
        }
    return m;
}

// Measures an alert from its colours alone: top edge, then sides, bottom and buttons. The box is
// written only when everything fits.
bool EditorTest::find_alert(const Shot &s, AlertBox *box) {
    // Alerts are centred on the window; above the middle lie only the text
    // lines, so the first white row going up is the box's raised top edge.
    const int cx = 204;
    int top = -1;
    for (int y = 219; y > 20 && top < 0; y--)
        if (s.at(cx, y) == WHITE && s.at(cx, y - 1) == GREY)
            top = y;
    if (top < 0)
        return false;
    AlertBox b;
    // The white row is the frame's second; the grey one above it is the outermost.
    b.y1 = top - 1;
    int row = b.y1 + 3;
    int x0 = cx;
    // From the middle across the plain grey until the colour changes: white on the left, dark on
    // the right. The outermost edge is one pixel further out in both cases.
    while (x0 > 0 && s.at(x0, row) == GREY)
        x0--;
    if (s.at(x0, row) != WHITE)
        return false;
    b.x1 = x0 - 1;
    x0 = cx;
    while (x0 < 407 && s.at(x0, row) == GREY)
        x0++;
    if (s.at(x0, row) != DARK)
        return false;
    b.x2 = x0 + 1;
    int y = row;
    // Down the column just inside the left edge, until the dark row of the lower edge.
    while (y < 439 && s.at(b.x1 + 3, y) == GREY)
        y++;
    if (s.at(b.x1 + 3, y) != DARK)
        return false;
    b.y2 = y + 1;
    // The corners have to carry the frame's colours and the box has to be centred: sides at 54 and
    // 353 add up to 407, the last column. Up to 2 is allowed for rounding.
    if (s.at(b.x2, b.y2) != BLACK || s.at(b.x1, b.y1) != GREY ||
        s.at(b.x1 + 1, b.y1 + 1) != WHITE || abs(b.x1 + b.x2 - 407) > 2 ||
        abs(b.y1 + b.y2 - 439) > 2)
        return false;
    // The buttons: the first row below the text with a raised white edge.
    int button_top = -1;
    // Text is black on grey, so the first white row inside the frame is the top of the buttons.
    for (y = b.y1 + 3; y < b.y2 - 2 && button_top < 0; y++)
        if (row_has(s, y, b.x1 + 3, b.x2 - 3, WHITE))
            button_top = y;
    if (button_top < 0)
        return false;
    b.text_top = b.y1 + 3;
    // Leaves out the row above the white one, the buttons' outer edge, so that it is not read as
    // text.
    b.text_bottom = button_top - 2;
    // Seven rows down, a line across the buttons meets their left and right edges.
    int mid = button_top + 7;
    for (x0 = b.x1 + 3; x0 < b.x2 - 3; x0++) {
        // A button begins at a white pixel whose left neighbour is not white.
        if (s.at(x0, mid) != WHITE || s.at(x0 - 1, mid) == WHITE)
            continue;
        int right = x0 + 1;
        // It ends where dark is followed by black. Edges at 100 and 160 give a click position of
        // 130.
        while (right < b.x2 - 2 && !(s.at(right, mid) == BLACK && s.at(right - 1, mid) == DARK))
            right++;
        b.buttons.push_back({(x0 + right) / 2, mid});
        // Goes on after this button, so that it is counted once. The buttons end up in order from
        // left to right.
        x0 = right;
    }
    *box = b;
    return true;
}

void EditorTest::click_button(const AlertBox &box, int index) {
    // Buttons count from 0 at the left.
    ASSERT_LT(index, (int)box.buttons.size());
    // A dialog box polls the button itself; a plain click reaches it.
    click_at(box.buttons[index].first, box.buttons[index].second, 1, 100);
    rest_pointer();
}

void EditorTest::enter_in_selector(const std::string &text, int erase) {
    // Outside the selector the pointer leaves the focus on the path field.
    rest_pointer();
    // The typed text is added to what the field already holds; erase says how many characters to
    // remove from its end first.
    for (int i = 0; i < erase; i++)
        key_tap(dpy(), XK_BackSpace, 40);
    type_text(dpy(), text);
    tap(XK_Return);
}

// Sends the message a window manager sends when its close button is pressed, so the test needs no
// window manager.
void EditorTest::press_close_button() {
    XEvent ev = {};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(dpy(), "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)XInternAtom(dpy(), "WM_DELETE_WINDOW", False);
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy(), w, False, NoEventMask, &ev);
    // Xlib buffers requests; without the flush the message could wait until some later call.
    XFlush(dpy());
}

::testing::AssertionResult EditorTest::editor_exits(int timeout_ms) {
    int status = -1;
    if (!editor->wait_exit(timeout_ms, &status))
        return ::testing::AssertionFailure() << "the editor still runs";
    // The window is gone whatever the exit status, and TearDown must not try to photograph it.
    w = 0;
    if (status != 0)
        return ::testing::AssertionFailure()
               << "exit status " << status << "; " << editor->stderr_text();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult EditorTest::editor_responds() {
    int swatch_x = 408 - res.panel_width + 34;
    // Pointing at a palette cell shows its colour in a swatch of the panel. Two colours are tried
    // in turn, because the swatch might show the first one already while the editor hangs.
    for (int i : {RED, BLUE}) {
        point_at(343 + 8 * (i % 8) + 4, 81 + 8 * (i / 8) + 4);
        ::testing::AssertionResult r = wait_for(pixel_is(swatch_x, 352, res.shown(i)));
        if (!r)
            return r << " (hovered colour): the editor does not follow the pointer";
    }
    rest_pointer();
    return ::testing::AssertionSuccess();
}

std::vector<std::string> EditorTest::history_state_texts() const {
    std::vector<std::string> texts;
    for (const std::string &f : history_files()) {
        // Keeps only paths that end in "/ae.state", nine characters; shorter names are dropped
        // first so that the subtraction cannot go below zero.
        if (f.size() < 9 || f.compare(f.size() - 9, 9, "/ae.state") != 0)
            continue;
        std::ifstream in(history_root() + "/" + f);
        std::stringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

// Arguments for ImageMagick's convert that paint four quadrants in palette colours. The text
// starts with a space, so it can follow directly after other arguments.
std::string EditorTest::quadrant_drawing(int w, int h) const {
    struct Quadrant {
        int colour, left, top;
    } quadrants[] = {{RED, 0, 0}, {BLUE, 1, 0}, {GREEN, 0, 1}, {YELLOW, 1, 1}};
    int half_w = w / 2, half_h = h / 2;
    std::string drawing;
    for (const Quadrant &q : quadrants) {
        Rgb c = res.shown(q.colour);
        int x1 = q.left * half_w, y1 = q.top * half_h;
        // For 128 x 116 the blue quadrant runs from (64, 0) to (127, 57). With an odd size the
        // right and lower quadrants get the additional column or row.
        int x2 = q.left ? w - 1 : half_w - 1, y2 = q.top ? h - 1 : half_h - 1;
        drawing += " -fill 'rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                   std::to_string(c.b) + ")' -draw 'rectangle " + std::to_string(x1) + "," +
                   std::to_string(y1) + " " + std::to_string(x2) + "," + std::to_string(y2) + "'";
    }
    return drawing;
}

// Lists each entry of the history folder as "name/", followed by its files as "name/file", in
// whatever order the file system gives them.
std::vector<std::string> EditorTest::history_files() const {
    // Each editor's folder, and the files in it.
    std::vector<std::string> found;
    std::string app = history_root();
    DIR *editors = opendir(app.c_str());
    // No folder means no history, not an error.
    if (!editors)
        return found;
    while (struct dirent *e = readdir(editors)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        found.push_back(name + "/");
        DIR *inside = opendir((app + "/" + name).c_str());
        // Reuses e, which is why the outer name was copied before. For an entry that cannot be
        // opened as a folder, inside is null and only its name is listed.
        while (inside && (e = readdir(inside))) {
            std::string file = e->d_name;
            if (file != "." && file != "..")
                found.push_back(name + "/" + file);
        }
        if (inside)
            closedir(inside);
    }
    closedir(editors);
    return found;
}
