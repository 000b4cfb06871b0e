// The editor trading pictures with other programs on the same X server: Copy
// puts the selection on the CLIPBOARD as PNG and BMP, with colour 0
// transparent, for another program to read; Paste takes another program's
// PNG as a floating selection at its own size, shrunk when larger than the
// face, also when it comes in increments; an owner that never answers, a
// damaged picture and a clipboard without a picture are told and change
// nothing. Files dropped by the XDND protocol open (an avatar, after the
// unsaved-changes question) or come in as Load Image brings them.
#include "tests/e2e/editor_driver.h"
#include "tests/e2e/x_peer.h"

#include <allegro.h>
#include <stdio.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <iterator>
#include <sstream>

namespace {

// Pixels with alpha, as ImageMagick reads a picture.
struct Rgba {
    int r, g, b, a;
};
struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;
    Rgba at(int x, int y) const {
        return pixels[(size_t)(y * width + x)];
    }
};

bool read_rgba(const std::string &path, RgbaPicture *out) {
    std::istringstream facts(output_of("/usr/bin/identify -format '%w %h' '" + path + "'"));
    if (!(facts >> out->width >> out->height))
        return false;
    std::string raw = output_of("/usr/bin/convert '" + path + "' -depth 8 rgba:-");
    if (raw.size() != (size_t)out->width * out->height * 4)
        return false;
    for (size_t i = 0; i < raw.size(); i += 4)
        out->pixels.push_back(Rgba{(unsigned char)raw[i], (unsigned char)raw[i + 1],
                                   (unsigned char)raw[i + 2], (unsigned char)raw[i + 3]});
    return true;
}

std::string file_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_file(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string colour_arg(const Rgb &c) {
    return "'rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
           ")'";
}

// The most bytes of a picture the editor takes: a 4096 x 4096 picture of
// four bytes a pixel and 16 MB more.
const size_t PICTURE_BOUND = 4096u * 4096 * 4 + 16u * 1024 * 1024;

class Exchange : public EditorTest {
  protected:
    void new_avatar() {
        rest_pointer();
        ASSERT_TRUE(keys_until({XK_F4}, title_is(title_for("", false))));
        capture_blank();
    }
    std::string cd() const {
        return "cd '" + dir.path() + "' && ";
    }
    // A picture of w x h made by ImageMagick: the left half in the colour
    // the editor shows for left, the right half in right or, when right is
    // 0, fully transparent.
    std::string two_halves_png(const std::string &name, int w, int h, int left, int right) {
        std::string right_fill = right ? colour_arg(res.shown(right)) : "none";
        EXPECT_TRUE(run_command(
            cd() + "/usr/bin/convert -size " + std::to_string(w) + "x" + std::to_string(h) +
            " xc:none -fill " + colour_arg(res.shown(left)) + " -draw 'rectangle 0,0 " +
            std::to_string(w / 2 - 1) + "," + std::to_string(h - 1) + "' -fill " + right_fill +
            " -draw 'rectangle " + std::to_string(w / 2) + ",0 " + std::to_string(w - 1) + "," +
            std::to_string(h - 1) + "' 'PNG32:" + name + "'"));
        return file_bytes(dir.file(name));
    }
    // The frame with the picture of two_halves_png at the top-left over under.
    static FrameModel halves_over(FrameModel under, int w, int h, int left, int right) {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                int i = x < w / 2 ? left : right;
                if (i)
                    under.set(x, y, i);
            }
        return under;
    }
    // Waits until the CLIPBOARD's owner offers target.
    ::testing::AssertionResult clipboard_offers(const std::string &target) {
        std::vector<std::string> offered;
        auto offers = [&] {
            offered = selection_targets(x.name(), "CLIPBOARD");
            return std::find(offered.begin(), offered.end(), target) != offered.end();
        };
        if (wait_until(offers, 5000, 50))
            return ::testing::AssertionSuccess();
        std::string list;
        for (const std::string &t : offered)
            list += " " + t;
        return ::testing::AssertionFailure()
               << "the clipboard offers" << list << ", not " << target;
    }
    // Selects the cells from (x1, y1) to (x2, y2) with the select tool.
    void select_cells(int x1, int y1, int x2, int y2) {
        pick_tool(SELECT_TOOL);
        drag_cells({{x1, y1}, {x2, y2}},
                   selection_outline_row(block_x(x1), block_x(x1) + 4, block_y(y1)),
                   selection_outline_row(block_x(x1), block_x(x2) + 4, block_y(y2) + 4));
        rest_pointer();
    }
    // Drags a pasted selection by (dx, dy) cells with the select tool,
    // holding on cell (cx, cy) of it, until the frame is after. Its press
    // shows nothing: it is held for some ticks before the move.
    void drag_pasted(int cx, int cy, int dx, int dy, const FrameModel &after) {
        pick_tool(SELECT_TOOL);
        pointer_to(dpy(), w, block_x(cx) + 2, block_y(cy) + 2);
        button_down(dpy(), 1);
        sleep_ms(150);
        pointer_to(dpy(), w, block_x(cx + dx) + 2, block_y(cy + dy) + 2);
        EXPECT_TRUE(frame_shows(after, 0, true));
        button_up(dpy(), 1);
        rest_pointer();
    }
    // The status strip shows that Paste waits, and how to give up.
    static Check busy_sign_shown() {
        return [](const Shot &s, std::string *why) {
            *why = "the status strip does not show that Paste waits";
            return colour_ink(s, 288, 16, 407, 47, palette_rgb(63, 63, 63)) ==
                   text_block_ink({"Pasting...", "Esc gives up"}, text_height(font) + 2, false);
        };
    }
    static Check not_(const Check &c) {
        return [c](const Shot &s, std::string *why) { return !c(s, why); };
    }
    ::testing::AssertionResult told(const std::vector<std::string> &lines) {
        ::testing::AssertionResult shown = wait_for(alert_is(1, lines), 10000);
        if (!shown)
            return shown;
        tap(XK_Return);
        return wait_for(no_alert());
    }
};

TEST_F(Exchange, CopyOffersTheSelectionAsPngAndBmpWithColourZeroTransparent) {
    new_avatar();
    // A 4 x 3 selection at (2, 3): red at its top-left, blue at its
    // bottom-right, the rest see-through.
    pick_colour(RED);
    click_cell(2, 3, RED);
    pick_colour(BLUE);
    click_cell(5, 5, BLUE);
    select_cells(2, 3, 5, 5);
    hold_keys({XK_Control_L, XK_c});
    ASSERT_TRUE(clipboard_offers("image/png"));
    ASSERT_TRUE(clipboard_offers("image/bmp"));

    for (const char *target : {"image/png", "image/bmp"}) {
        SCOPED_TRACE(target);
        SelectionContents got;
        std::string why;
        ASSERT_TRUE(read_selection(x.name(), "CLIPBOARD", target, &got, &why)) << why;
        EXPECT_EQ(got.type, target);
        std::string name = dir.file(std::string("copied.") + (target[6] == 'p' ? "png" : "bmp"));
        write_file(name, got.bytes);
        RgbaPicture pic;
        ASSERT_TRUE(read_rgba(name, &pic)) << "ImageMagick cannot read it";
        ASSERT_EQ(pic.width, 4);
        ASSERT_EQ(pic.height, 3);
        for (int y = 0; y < 3; y++)
            for (int x0 = 0; x0 < 4; x0++) {
                int i = x0 == 0 && y == 0 ? RED : x0 == 3 && y == 2 ? BLUE : 0;
                Rgba p = pic.at(x0, y);
                SCOPED_TRACE("pixel " + std::to_string(x0) + ", " + std::to_string(y));
                if (i == 0) {
                    EXPECT_EQ(p.a, 0);
                } else {
                    EXPECT_EQ(p.a, 255);
                    EXPECT_EQ((Rgb{p.r, p.g, p.b}), res.shown(i));
                }
            }
    }

    // Another program pasting while the editor asks a question (Open's
    // about the unsaved changes) is answered at once too.
    ASSERT_TRUE(keys_until({XK_Control_L, XK_o}, alert_is(3, {"You have unsaved changes."})));
    SelectionContents got;
    std::string why;
    EXPECT_TRUE(read_selection(x.name(), "CLIPBOARD", "image/png", &got, &why, 1000)) << why;
    EXPECT_EQ(got.type, "image/png");
    EXPECT_TRUE(wait_for(alert_is(3, {"You have unsaved changes."})));
}

TEST_F(Exchange, PasteTakesAnotherProgramsNewerPngAsAFloatingSelection) {
    new_avatar();
    // Something under the paste, and a copy of the editor's own, older than
    // the other program's picture.
    FrameModel under;
    pick_colour(GREEN);
    click_cell(15, 2, GREEN);
    under.set(15, 2, GREEN);
    select_cells(14, 1, 16, 3);
    hold_keys({XK_Control_L, XK_c});
    ASSERT_TRUE(clipboard_offers("image/png"));

    // 20 x 10: red on the left, transparent on the right, over the green pixel.
    SelectionOwner other(x.name(), "CLIPBOARD",
                         {{"image/png", two_halves_png("other.png", 20, 10, RED, 0)}});
    ASSERT_TRUE(other.ok());
    FrameModel pasted = halves_over(under, 20, 10, RED, 0);
    ASSERT_TRUE(keys_until({XK_Control_L, XK_v}, frame_is(pasted, 0, true)));
    EXPECT_TRUE(title_becomes(title_for("", true)));

    // It floats: the select tool moves it whole, its transparent half too.
    FrameModel moved = under;
    for (int y = 0; y < 10; y++)
        for (int x0 = 0; x0 < 10; x0++)
            moved.set(x0 + 3, y + 2, RED);
    drag_pasted(1, 1, 3, 2, moved);
    // One undo takes the paste and its move back.
    EXPECT_TRUE(keys_until({XK_Control_L, XK_z}, frame_is(under)));

    // Once the editor copies again, its own copy is the newer one.
    EXPECT_FALSE(other.requests().empty());
    select_cells(14, 1, 16, 3);
    hold_keys({XK_Control_L, XK_c});
    ASSERT_TRUE(clipboard_offers("image/bmp"));
    EXPECT_TRUE(other.lost());
    FrameModel own = under;
    own.set(1, 1, GREEN);
    EXPECT_TRUE(keys_until({XK_Control_L, XK_v}, frame_is(own, 0, true)));
}

TEST_F(Exchange, PastedPictureLargerThanTheFaceIsShrunkWithItsProportions) {
    new_avatar();
    // 128 x 29 becomes 64 x 15 (14.5 rounded); sent in pieces of 1000 bytes.
    SelectionOwner other(x.name(), "CLIPBOARD",
                         {{"image/png", two_halves_png("wide.png", 128, 29, BLUE, YELLOW)}},
                         SelectionOwner::IN_INCREMENTS, 100);
    ASSERT_TRUE(other.ok());
    FrameModel shrunk = halves_over(FrameModel(), 64, 15, BLUE, YELLOW);
    EXPECT_TRUE(keys_until({XK_Control_L, XK_v}, frame_is(shrunk, 0, true)));
}

TEST_F(Exchange, APictureInAFormatThatCannotBeReadIsTakenInAnother) {
    new_avatar();
    std::string png = two_halves_png("broken.png", 6, 2, RED, BLUE);
    ASSERT_TRUE(run_command(cd() + "/usr/bin/convert broken.png BMP3:good.bmp"));
    SelectionOwner other(x.name(), "CLIPBOARD",
                         {{"image/png", png.substr(0, png.size() - 20)},
                          {"image/bmp", file_bytes(dir.file("good.bmp"))}});
    ASSERT_TRUE(other.ok());
    EXPECT_TRUE(keys_until({XK_Control_L, XK_v},
                           frame_is(halves_over(FrameModel(), 6, 2, RED, BLUE), 0, true)));
    std::vector<std::string> asked = other.requests();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "image/png"), asked.end()) << "PNG first";
}

TEST_F(Exchange, ClipboardTroublesAreToldAndChangeNothing) {
    new_avatar();
    pick_colour(RED);
    click_cell(0, 0, RED);
    FrameModel kept;
    kept.set(0, 0, RED);
    // A copy of the editor's own, older than each program's offer below,
    // which Paste does not take in its place.
    select_cells(0, 0, 3, 3);
    hold_keys({XK_Control_L, XK_c});
    ASSERT_TRUE(clipboard_offers("image/png"));
    hold_keys({XK_Control_L, XK_d});
    rest_pointer();
    std::string png = two_halves_png("good.png", 8, 8, RED, BLUE);
    struct Case {
        const char *what;
        std::map<std::string, std::string> contents;
        SelectionOwner::Manner manner;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"an owner that never answers",
         {{"image/png", png}},
         SelectionOwner::NEVER_ANSWERS,
         {"Could not take the picture on the clipboard:",
          "The program that holds it did not answer."}},
        {"a damaged picture",
         {{"image/png", png.substr(0, png.size() / 2)}},
         SelectionOwner::ANSWERS,
         {"Could not read the picture on the clipboard:", "truncated"}},
        {"text only",
         {{"UTF8_STRING", "hello"}},
         SelectionOwner::ANSWERS,
         {"The clipboard holds no picture."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SelectionOwner other(x.name(), "CLIPBOARD", c.contents, c.manner);
        ASSERT_TRUE(other.ok());
        hold_keys({XK_Control_L, XK_v});
        EXPECT_TRUE(told(c.told));
        EXPECT_TRUE(editor_responds());
        EXPECT_TRUE(frame_shows(kept));
    }
    // More than any picture the editor reads, sent in pieces: refused once
    // the pieces pass the bound, not held whole.
    {
        SCOPED_TRACE("too large");
        std::map<std::string, std::string> huge;
        huge["image/png"] = png;
        huge["image/png"].resize(PICTURE_BOUND + 1, 'x');
        SelectionOwner other(x.name(), "CLIPBOARD", std::move(huge), SelectionOwner::IN_INCREMENTS,
                             1 << 20);
        ASSERT_TRUE(other.ok());
        hold_keys({XK_Control_L, XK_v});
        EXPECT_TRUE(told(
            {"Could not take the picture on the clipboard:", "The picture on it is too large."}));
        EXPECT_TRUE(frame_shows(kept));
    }
    // No paste left a step in the history: one undo takes the pixel back.
    EXPECT_TRUE(keys_until({XK_Control_L, XK_z}, frame_is(FrameModel())));
}

// However the program that holds the clipboard behaves, Paste holds the
// window 2 s at most in all, shows the busy sign while it waits, tells that
// the program did not answer, and pastes nothing that comes later.
TEST_F(Exchange, AHostileClipboardOwnerHoldsPasteTwoSecondsAtMost) {
    new_avatar();
    pick_colour(RED);
    click_cell(0, 0, RED);
    FrameModel kept;
    kept.set(0, 0, RED);
    rest_pointer();
    std::string png = two_halves_png("good.png", 8, 8, RED, BLUE);
    struct Case {
        const char *what;
        SelectionOwner::Manner manner;
        size_t increment;
        int delay_ms;
    };
    const Case cases[] = {
        {"never answers", SelectionOwner::NEVER_ANSWERS, 4096, 0},
        {"refuses each request after 1.9 s", SelectionOwner::SLOW_REFUSALS, 4096, 1900},
        {"answers each request after 2.5 s", SelectionOwner::LATE_ANSWERS, 4096, 2500},
        {"trickles one byte every 100 ms", SelectionOwner::IN_INCREMENTS, 1, 100},
        {"never ends its increments", SelectionOwner::ENDLESS_INCREMENTS, 64, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SelectionOwner other(x.name(), "CLIPBOARD", {{"image/png", png}}, c.manner, c.increment,
                             c.delay_ms);
        ASSERT_TRUE(other.ok());
        long long start = now_ms();
        hold_keys({XK_Control_L, XK_v});
        EXPECT_TRUE(wait_for(busy_sign_shown(), 3000)) << "no busy sign";
        ASSERT_TRUE(wait_for(alert_is(1, {"Could not take the picture on the clipboard:",
                                          "The program that holds it did not answer."}),
                             10000));
        long long held = now_ms() - start;
        printf("[ paste    ] %s: told after %lld ms\n", c.what, held);
        // Far more than the bound, far less than the 10-16 s such owners
        // held it before.
        EXPECT_LT(held, 7000);
        tap(XK_Return);
        ASSERT_TRUE(wait_for(no_alert()));
        EXPECT_TRUE(wait_for(not_(busy_sign_shown())));
        // What the owner sends later is dropped.
        sleep_ms(c.delay_ms + 300);
        EXPECT_TRUE(editor_responds());
        EXPECT_TRUE(frame_shows(kept));
    }
    // A well-behaved owner after them all is pasted as ever.
    SelectionOwner good(x.name(), "CLIPBOARD", {{"image/png", png}});
    ASSERT_TRUE(good.ok());
    FrameModel pasted = halves_over(kept, 8, 8, RED, BLUE);
    EXPECT_TRUE(keys_until({XK_Control_L, XK_v}, frame_is(pasted, 0, true)));
}

// Esc gives up waiting at once: nothing is told or pasted, and Esc is not
// taken as Exit after.
TEST_F(Exchange, EscGivesUpAPasteThatWaitsAtOnce) {
    new_avatar();
    pick_colour(RED);
    click_cell(0, 0, RED);
    FrameModel kept;
    kept.set(0, 0, RED);
    rest_pointer();
    SelectionOwner other(x.name(), "CLIPBOARD",
                         {{"image/png", two_halves_png("good.png", 8, 8, RED, BLUE)}},
                         SelectionOwner::NEVER_ANSWERS);
    ASSERT_TRUE(other.ok());
    long long start = now_ms();
    hold_keys({XK_Control_L, XK_v});
    ASSERT_TRUE(wait_for(busy_sign_shown(), 3000));
    tap(XK_Escape);
    EXPECT_TRUE(wait_for(not_(busy_sign_shown())));
    printf("[ paste    ] given up with Esc after %lld ms\n", now_ms() - start);
    // Past the time the wait would have taken: no message came.
    sleep_ms(2500);
    EXPECT_TRUE(wait_for(no_alert()));
    EXPECT_TRUE(editor_responds());
    EXPECT_TRUE(frame_shows(kept));
}

TEST_F(Exchange, TheCopyStaysOnTheClipboardWhenTheEditorEnds) {
    ClipboardKeeper keeper(x.name());
    ASSERT_TRUE(keeper.ok());
    new_avatar();
    pick_colour(YELLOW);
    click_cell(7, 8, YELLOW);
    select_cells(6, 8, 9, 9);
    hold_keys({XK_Control_L, XK_c});
    ASSERT_TRUE(clipboard_offers("image/png"));

    ASSERT_TRUE(keys_until({XK_Escape}, alert_is(3, {"You have unsaved changes."})));
    tap(XK_d);
    std::map<std::string, std::string> kept;
    ASSERT_TRUE(keeper.kept(&kept, 10000)) << "the editor handed nothing over";
    EXPECT_TRUE(editor_exits());
    ASSERT_EQ(kept.count("image/png"), 1u);
    write_file(dir.file("kept.png"), kept["image/png"]);
    RgbaPicture pic;
    ASSERT_TRUE(read_rgba(dir.file("kept.png"), &pic));
    ASSERT_EQ(pic.width, 4);
    ASSERT_EQ(pic.height, 2);
    Rgba p = pic.at(1, 0);
    EXPECT_EQ((Rgb{p.r, p.g, p.b}), res.shown(YELLOW));
    EXPECT_EQ(pic.at(0, 0).a, 0);
}

class Drop : public Exchange {
  protected:
    ::testing::AssertionResult dropped(const std::string &uri_list) {
        DropOutcome o = drop_uri_list(x.name(), w, 200, 200, uri_list);
        if (!o.finished_accepted)
            return ::testing::AssertionFailure() << "drop not taken: " << o.why;
        if (o.asked_target != "text/uri-list")
            return ::testing::AssertionFailure() << "asked for " << o.asked_target;
        return ::testing::AssertionSuccess();
    }
};

TEST_F(Drop, DroppedAvatarOpensAfterTheUnsavedChangesQuestion) {
    // An avatar made by netpbm, in a folder whose name needs escaping.
    ASSERT_TRUE(run_command(cd() + "mkdir 'my faces' && /usr/bin/convert -size 256x58 xc:black " +
                            quadrant_drawing(256, 58) +
                            " -depth 8 pic.ppm && ppmtopcx -8bit pic.ppm > 'my faces/face.pcx' "
                            "2>/dev/null"));
    new_avatar();
    pick_colour(RED);
    click_cell(30, 30, RED);
    rest_pointer();
    ASSERT_TRUE(title_becomes(title_for("", true)));

    ASSERT_TRUE(dropped(file_uri(dir.file("my faces/face.pcx")) + "\r\n"));
    AlertBox box;
    ASSERT_TRUE(wait_for(alert_is(3, {"You have unsaved changes."}, &box)));
    click_button(box, 1); // Discard
    EXPECT_TRUE(title_becomes(title_for("my faces/face.pcx", false)));
    // The first face: red above, green below.
    FrameModel quadrants;
    quadrants.fill_rect(0, 0, 63, 28, RED);
    quadrants.fill_rect(0, 29, 63, 57, GREEN);
    EXPECT_TRUE(frame_shows(quadrants));
}

TEST_F(Drop, DroppedPictureComesInAsLoadImageBringsIt) {
    two_halves_png("drop me.png", 32, 29, GREEN, YELLOW);
    FrameModel stretched = halves_over(FrameModel(), 64, 58, GREEN, YELLOW);

    // With no avatar open, into a new one (the picture covers the whole
    // face, so no see-through cell is looked at before the blank is known).
    ASSERT_TRUE(dropped("# from a file manager\r\n" + file_uri(dir.file("drop me.png")) + "\r\n"));
    EXPECT_TRUE(title_becomes(title_for("", true)));
    EXPECT_TRUE(frame_shows(stretched));
    // One step of the history, back to the new avatar's blank face.
    rest_pointer();
    ASSERT_TRUE(keys_until({XK_Control_L, XK_z}, [this](const Shot &s, std::string *why) {
        *why = "the face still shows the picture";
        return s.at(block_x(0) + 2, block_y(0) + 2) != res.shown(GREEN);
    }));
    capture_blank();

    // Over the open avatar, with no question; the host may be named.
    ASSERT_TRUE(dropped("file://localhost" + dir.file("drop me.png") + "\r\n"));
    EXPECT_TRUE(frame_shows(stretched));
    EXPECT_TRUE(keys_until({XK_Control_L, XK_z}, frame_is(FrameModel())));
}

TEST_F(Drop, DroppedFileThatIsNoPictureIsToldAndStartsNoAvatar) {
    write_file(dir.file("notes.txt"), "not a picture\n");
    ASSERT_TRUE(dropped(file_uri(dir.file("notes.txt")) + "\r\n"));
    EXPECT_TRUE(told({"Could not read the picture:", dir.file("notes.txt"),
                      "not a picture the editor can read"}));
    EXPECT_EQ(title(), "Zarvo Avatar Editor");
}

TEST_F(Drop, DropsOfNoLocalFileAreRefusedAndChangeNothing) {
    new_avatar();
    for (const std::string &list : {std::string("http://example.org/face.png\r\n"),
                                    std::string("file://elsewhere.example/tmp/face.png\r\n")}) {
        SCOPED_TRACE(list);
        DropOutcome o = drop_uri_list(x.name(), w, 200, 200, list);
        EXPECT_TRUE(o.finished) << o.why;
        EXPECT_FALSE(o.finished_accepted);
    }
    EXPECT_TRUE(editor_responds());
    EXPECT_EQ(title(), title_for("", false));
}

} // namespace
