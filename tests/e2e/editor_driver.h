// Drives the real editor in a private X server as a person does: the menu
// bar, the palette, the tool bar, the canvas, the file selector and the alert
// boxes; and reads back what the window shows and what lies on disk.
#pragma once

// GoogleTest first: X11's macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/x_harness.h"
#include "tests/support/command_output.h"

// The frame's size in pixels; the canvas shows each pixel as a 5 x 5 block.
enum { CELLS_W = 64, CELLS_H = 58, ZOOM = 5 };

// Tool bar cells, left to right.
enum ToolButton {
    PENCIL_TOOL,
    LINE_TOOL,
    FILL_TOOL,
    RECT_TOOL,
    FILLED_RECT_TOOL,
    CLEAR_TOOL,
    ELLIPSE_TOOL,
    FILLED_ELLIPSE_TOOL,
    SELECT_TOOL
};

// Menu bar titles and the rows of their drop-down menus (separators count).
enum MenuTitle { FILE_MENU, EDIT_MENU, IMAGE_MENU, VIEW_MENU, HELP_MENU };
enum FileItem {
    FILE_NEW = 0,
    FILE_LOAD_IMAGE = 5,
    FILE_EXPORT_PNG = 6,
    FILE_RECENT = 8,
    FILE_EXIT = 10
};
enum EditItem { EDIT_UNDO = 0, EDIT_REDO = 1 };
enum ImageItem { IMAGE_MIRROR = 0, IMAGE_FLIP = 1, IMAGE_TURN = 3, IMAGE_SHIFT = 4 };
enum TurnItem { TURN_CLOCKWISE = 0, TURN_COUNTER_CLOCKWISE = 1 };
enum ViewItem { VIEW_GRID = 0, VIEW_WINDOW_SIZE = 2 };
enum HelpItem { HELP_MANUAL = 0, HELP_ABOUT = 2 };

// Palette indices the tests draw with: bright, far apart, none of them a
// colour of the canvas pattern or of the window's own decoration.
enum { RED = 157, YELLOW = 172, GREEN = 180, BLUE = 222 };

// What a frame should hold: a palette index per pixel, 0 see-through.
struct FrameModel {
    std::vector<int> index = std::vector<int>(CELLS_W * CELLS_H, 0);
    int at(int x, int y) const {
        return index[y * CELLS_W + x];
    }
    void set(int x, int y, int i);
    // Inclusive corners in any order; what lies outside the frame is dropped.
    void fill_rect(int x1, int y1, int x2, int y2, int i);
    void outline_rect(int x1, int y1, int x2, int y2, int i);
};

// The game palette and the tool bar pictures, read from the built resource
// file so the tests know what the window must show.
struct EditorResources {
    bool ok = false;
    int pal63[256][3] = {};
    int panel_width = 0;                     // width of the palette frame picture
    std::vector<std::vector<int>> tool_bars; // 9 pictures of 288 x 32 indices
    EditorResources();
    // How the 8-bit window shows palette entry i.
    Rgb shown(int i) const;
};

// Pixels and palette of a picture as ImageMagick reads it.
struct ForeignPicture {
    int width = 0, height = 0, depth = 0;
    std::string storage_class; // "PseudoClass" for a palette-based picture
    std::vector<Rgb> colormap;
    std::vector<Rgb> pixels; // row-major
    Rgb at(int x, int y) const {
        return pixels[(size_t)(y * width + x)];
    }
};
// Reads path with /usr/bin/identify and /usr/bin/convert; false when they fail.
bool read_with_imagemagick(const std::string &path, ForeignPicture *out);

// A picture's pixels with their alpha, as ImageMagick reads them.
struct Rgba {
    int w = 0, h = 0;
    std::string bytes;
    Rgb at(int x, int y) const {
        const unsigned char *p = (const unsigned char *)bytes.data() + 4 * (y * w + x);
        return Rgb{p[0], p[1], p[2]};
    }
    int alpha(int x, int y) const {
        return (unsigned char)bytes[4 * (y * w + x) + 3];
    }
};
bool read_rgba(const std::string &path, Rgba *out);
// The picture has an avatar file's shape: 256 x 58, 8 bits, 256 palette entries.
::testing::AssertionResult is_avatar_picture(const ForeignPicture &pic);

// Rows of text ink ('#' ink, '.' none) cropped to the ink: lines of text as
// Allegro's font draws them, spacing pixels apart, left-aligned or centred on
// each other; and the pixels of colour c in a rectangle of a shot.
std::vector<std::string> text_block_ink(const std::vector<std::string> &lines, int spacing,
                                        bool centred);
std::vector<std::string> colour_ink(const Shot &s, int x1, int y1, int x2, int y2, Rgb c);

// Runs a shell command; true when it exits with 0.
bool run_command(const std::string &command);

// An alert box found on the window, outer corners inclusive.
struct AlertBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::vector<std::pair<int, int>> buttons; // centres, left to right
    int text_top = 0, text_bottom = 0;        // rows that hold the text lines
};

// A condition on the window, awaited by the driver; when it does not hold,
// why tells what the window shows instead.
using Check = std::function<bool(const Shot &s, std::string *why)>;
// Both conditions at once.
Check both(const Check &a, const Check &b);
// A row of the selection's outline from window x1 to x2 at y: black and
// white dashes only, so that it shows over dark and light pixels alike.
Check selection_outline_row(int x1, int x2, int y);

class EditorTest : public ::testing::Test {
  protected:
    EditorTest() = default;
    // The editor on an X screen of that size.
    EditorTest(int screen_w, int screen_h) : x(screen_w, screen_h) {}

    // Starts the server and the editor in a fresh working directory and
    // waits for the first frame.
    void SetUp() override;
    // On failure the window is saved in the working directory, which is then
    // kept and named in the failure message.
    void TearDown() override;
    // Starts the editor in the working directory; a test of another build of
    // the editor starts that one instead, and may need longer to show it.
    virtual std::unique_ptr<Program> start_editor();
    // The editor's window, by its title, as it first shows.
    virtual Window find_editor_window(int timeout_ms) {
        return find_window(dpy(), "Zarvo Avatar Editor", timeout_ms);
    }
    virtual int start_timeout_ms() const {
        return 15000;
    }

    Display *dpy() const {
        return x.display();
    }
    // The window read back in the editor's own pixels, whatever its scale.
    Shot shot() const {
        return Shot(dpy(), w, scale);
    }
    std::string title() const {
        return window_title(dpy(), w);
    }
    // The title of an avatar file in the working directory ("" for Untitled).
    std::string title_for(const std::string &file, bool modified) const;

    // Conditions on the window.
    Check title_is(const std::string &expected) const;
    // The title names a file whose path ends in path_end.
    Check title_names(const std::string &path_end) const;
    Check pixel_is(int x, int y, Rgb c) const;
    // The canvas block of a frame pixel shows palette index i (0: see-through).
    Check cell_is(int cx, int cy, int i) const;
    // The canvas shows the model as the current frame, and the frame strip
    // shows it in the thumbnail of frame (the current one). inner_only: only
    // the inner 3 x 3 pixels of each block count, so a selection outline
    // does not.
    Check frame_is(const FrameModel &model, int frame = 0, bool inner_only = false) const;
    Check tool_is(ToolButton tool) const;
    // Every block of the window one colour, at the window's scale.
    Check crisp() const;
    // An alert with that many buttons whose text lines are exactly these, as
    // the editor's font draws them; box receives where it is.
    Check alert_is(int buttons, const std::vector<std::string> &lines,
                   AlertBox *box = nullptr) const;
    Check no_alert() const;
    Check selector_is(const std::string &title_text) const;
    Check no_selector() const;
    // A dialog of the editor's own, w x h, centred on the window: a raised
    // grey frame with a navy title bar.
    Check dialog_is(int w, int h) const;
    Check no_dialog(int w, int h) const;
    // The help window; its text starting with the line first_line, when given.
    Check help_is(const std::string &first_line = "") const;
    // The status strip right of the tool bar shows exactly these lines, in
    // white, as the editor's font draws them.
    Check status_is(const std::vector<std::string> &lines) const;
    Check no_help() const;

    // Waits until the window passes check, looking every interval_ms; on
    // failure, why it did not. wait_on_window does the same for another of
    // the server's windows, read back at the editor's scale.
    ::testing::AssertionResult wait_for(const Check &check, int timeout_ms = 5000,
                                        int interval_ms = 30);
    ::testing::AssertionResult wait_on_window(Window win, const Check &check, int timeout_ms = 5000,
                                              int interval_ms = 30);
    ::testing::AssertionResult title_becomes(const std::string &expected) {
        return wait_for(title_is(expected));
    }
    ::testing::AssertionResult frame_shows(const FrameModel &model, int frame = 0,
                                           bool inner_only = false) {
        return wait_for(frame_is(model, frame, inner_only));
    }

    // Input. The editor samples keys and buttons once per logic tick, and a
    // tick may come late; so a key or button is held until the window shows
    // that it was taken. Keys reach the window only while the pointer is over
    // it; the rest point is over the window, away from everything that reacts.
    void rest_pointer();
    // The pointer to the middle of the window's block for editor pixel
    // (x, y), and a click there.
    void point_at(int x, int y);
    void click_at(int x, int y, int button = 1, int hold_ms = 60);
    ::testing::AssertionResult keys_until(const std::vector<KeySym> &syms, const Check &taken);
    ::testing::AssertionResult click_until(int x, int y, int button, const Check &taken);
    // For a key whose effect does not show: held for a while.
    void hold_keys(const std::vector<KeySym> &syms);
    // A key a dialog box reads: typed, not held.
    void tap(KeySym sym);
    // Opens a title's drop-down with a click; drop_down_is: it is shown.
    void open_menu(MenuTitle title);
    Check drop_down_is(MenuTitle title) const;
    void choose(MenuTitle title, int item);
    void choose_turn(TurnItem item);
    void pick_colour(int index, int button = 1);
    void pick_tool(ToolButton tool);
    void pick_frame(int frame);
    // A click on a canvas block, held until the block shows index i.
    void click_cell(int cx, int cy, int i, int button = 1);
    // Presses over the first cell and holds until taken, moves through the
    // other cells, and releases once the window passes done.
    void drag_cells(const std::vector<std::pair<int, int>> &cells, const Check &taken,
                    const Check &done, int button = 1);

    // The blank reference is the window right after New: what see-through
    // pixels show on the canvas and in the frame strip.
    void capture_blank();
    // The frame the canvas shows, as indices of the given candidates (0 for
    // see-through); -1 where no candidate matches.
    FrameModel read_canvas(const Shot &s, const std::vector<int> &candidates) const;

    static bool find_alert(const Shot &s, AlertBox *box);
    void click_button(const AlertBox &box, int index);
    // Erases characters at the end of the path field, types text and
    // confirms with Enter.
    void enter_in_selector(const std::string &text, int erase = 0);
    // Sends the window the close request a window manager sends for its
    // close button.
    void press_close_button();
    ::testing::AssertionResult editor_exits(int timeout_ms = 10000);
    // With an avatar open: the editor still takes input and shows it, so no
    // modal box is open (the hovered-colour swatch follows the pointer).
    ::testing::AssertionResult editor_responds();
    // The history folders of the editors run here and the files in them.
    std::vector<std::string> history_files() const;
    // The text of each of those editors' state files.
    std::vector<std::string> history_state_texts() const;
    // ImageMagick arguments that draw the four quadrants of the w x h area at
    // the top left in RED and BLUE above, GREEN and YELLOW below, in the
    // colours the editor shows for them.
    std::string quadrant_drawing(int w, int h) const;
    // Where the editors run here keep their history folders.
    virtual std::string history_root() const {
        return dir.file(".state/zarvo-avatar-editor");
    }

    static int block_x(int cx) {
        return 8 + ZOOM * cx;
    }
    static int block_y(int cy) {
        return 57 + ZOOM * cy;
    }

    XServer x;
    Workdir dir;
    EditorResources res;
    // What SetUp starts: a fixture may set them in its constructor.
    std::string editor_binary = ZARVO_EDITOR_BINARY;
    std::vector<std::string> editor_args;
    // SetUp waits for the empty editor's first frame; else only for the window.
    bool starts_empty = true;
    // The window's scale: a fixture that asks the editor for another sets it.
    int scale = 1;
    std::unique_ptr<Program> editor;
    Window w = 0;
    Shot blank;
};
