// Trading pictures from the window: File > Export PNG writes the face
// shown or the whole avatar, enlarged, colour 0 transparent, under the name
// it proposes or one typed, and leaves the document's name, its unsaved
// changes and its file alone; Load Image's dialog fits a picture as chosen
// with a key, shows it in its preview, remembers it, and Esc leaves the face
// as it was. The window with an avatar open is kept as the screenshot that
// software centres show.
#include <fstream>
#include <iterator>

#include "tests/e2e/editor_driver.h"

namespace {

enum { EXPORT_W = 320, EXPORT_H = 156, IMPORT_W = 352, IMPORT_H = 232 };

std::string bytes_of(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The editor with face.pcx open, frame 0 in quadrants of four game colours
// made by ImageMagick and netpbm, the rest see-through; opened after New, so
// that see-through pixels are known by the blank window.
class Trade : public EditorTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(run_command("cd '" + dir.path() +
                                "' && /usr/bin/convert -size 256x58 xc:'rgb(255,0,255)' "
                                "+antialias" +
                                quadrant_drawing(64, 58) +
                                " -depth 8 face.ppm && ppmtopcx -8bit face.ppm > face.pcx "
                                "2>/dev/null"));
        EditorTest::SetUp();
        ASSERT_TRUE(keys_until({XK_F4}, title_is(title_for("", false))));
        capture_blank();
        ASSERT_TRUE(keys_until({XK_F3}, selector_is("Select Avatar File")));
        enter_in_selector("face.pcx");
        ASSERT_TRUE(title_becomes(title_for("face.pcx", false)));
        quadrants.fill_rect(0, 0, 31, 28, RED);
        quadrants.fill_rect(32, 0, 63, 28, BLUE);
        quadrants.fill_rect(0, 29, 31, 57, GREEN);
        quadrants.fill_rect(32, 29, 63, 57, YELLOW);
        ASSERT_TRUE(frame_shows(quadrants));
    }
    FrameModel quadrants;
};

TEST_F(Trade, ExportWritesTheFaceOrTheAvatarEnlargedAndLeavesTheDocumentAlone) {
    // The window as software centres show it.
    std::string shots = ZARVO_SCREENSHOT_DIR;
    ASSERT_TRUE(run_command("mkdir -p '" + shots + "'"));
    shot().save_ppm(shots + "/main-window.ppm");
    ASSERT_TRUE(run_command("/usr/bin/convert '" + shots + "/main-window.ppm' '" + shots +
                            "/main-window.png' && rm '" + shots + "/main-window.ppm'"));
    EXPECT_EQ(output_of("/usr/bin/identify -format '%m %wx%h' '" + shots + "/main-window.png'"),
              "PNG 408x440");

    // An unsaved change: a see-through pixel of the face turned red.
    std::string saved = bytes_of(dir.file("face.pcx"));
    pick_colour(RED);
    click_cell(40, 10, RED);
    quadrants.set(40, 10, RED);
    ASSERT_TRUE(title_becomes(title_for("face.pcx", true)));
    rest_pointer();

    // The face shown, 3x, under the name proposed beside the avatar.
    ASSERT_TRUE(keys_until({XK_Control_L, XK_e}, dialog_is(EXPORT_W, EXPORT_H)));
    tap(XK_f);
    tap(XK_3);
    tap(XK_Return);
    ASSERT_TRUE(wait_for(selector_is("Export PNG")));
    enter_in_selector("");
    ASSERT_TRUE(wait_for(no_selector()));
    ASSERT_TRUE(editor_responds());
    Rgba face;
    ASSERT_TRUE(read_rgba(dir.file("face-normal.png"), &face));
    ASSERT_EQ(face.w, 192);
    ASSERT_EQ(face.h, 174);
    for (int y = 0; y < 58; y += 3) {
        for (int x = 0; x < 64; x += 3) {
            int i = quadrants.at(x, y);
            // Every pixel a 3 x 3 block of its own colour.
            for (int dy = 0; dy < 3; dy++)
                for (int dx = 0; dx < 3; dx++)
                    ASSERT_EQ(face.at(3 * x + dx, 3 * y + dy), res.shown(i))
                        << x << "," << y << " +" << dx << "," << dy;
        }
    }
    EXPECT_EQ(face.alpha(0, 0), 255);

    // The whole avatar, 1x, under a name typed: the other faces see-through.
    ASSERT_TRUE(keys_until({XK_Control_L, XK_e}, dialog_is(EXPORT_W, EXPORT_H)));
    tap(XK_a);
    tap(XK_1);
    tap(XK_Return);
    ASSERT_TRUE(wait_for(selector_is("Export PNG")));
    enter_in_selector("all four.png");
    ASSERT_TRUE(wait_for(no_selector()));
    ASSERT_TRUE(editor_responds());
    Rgba whole;
    ASSERT_TRUE(read_rgba(dir.file("all four.png"), &whole));
    ASSERT_EQ(whole.w, 256);
    ASSERT_EQ(whole.h, 58);
    EXPECT_EQ(whole.at(40, 10), res.shown(RED));
    EXPECT_EQ(whole.at(63, 57), res.shown(YELLOW));
    EXPECT_EQ(whole.alpha(64, 0), 0);
    EXPECT_EQ(whole.alpha(255, 57), 0);

    // The document is still face.pcx with its unsaved change, its file untouched.
    EXPECT_EQ(title(), title_for("face.pcx", true));
    EXPECT_EQ(bytes_of(dir.file("face.pcx")), saved);
    // Esc in the question writes nothing.
    ASSERT_TRUE(keys_until({XK_Control_L, XK_e}, dialog_is(EXPORT_W, EXPORT_H)));
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(no_dialog(EXPORT_W, EXPORT_H)));
    EXPECT_TRUE(editor_responds());
    EXPECT_FALSE(dir.exists("avatar.png"));
}

TEST_F(Trade, LoadImageFitsAsChosenShowsItAndRemembersIt) {
    // 128 x 29, red left and blue right: far wider than a face.
    Rgb red = res.shown(RED), blue = res.shown(BLUE);
    auto rgb = [](Rgb c) {
        return "'rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
               std::to_string(c.b) + ")'";
    };
    ASSERT_TRUE(run_command("cd '" + dir.path() +
                            "' && /usr/bin/convert -size 128x29 xc:" + rgb(red) + " -fill " +
                            rgb(blue) + " -draw 'rectangle 64,0 127,28' wide.png"));
    // Kept: 64 x 15 on rows 21 to 35, see-through above and below.
    FrameModel kept;
    kept.fill_rect(0, 21, 31, 35, RED);
    kept.fill_rect(32, 21, 63, 35, BLUE);
    rest_pointer();

    // The dialog opens on the stretch: its preview's top row shows the picture.
    int px = (408 - IMPORT_W) / 2 + 12, py = (440 - IMPORT_H) / 2 + 32;
    ASSERT_TRUE(keys_until({XK_F5}, selector_is("Select Image File")));
    enter_in_selector("wide.png");
    ASSERT_TRUE(wait_for(both(dialog_is(IMPORT_W, IMPORT_H), pixel_is(px + 100, py + 1, blue))));
    // K keeps the proportions: the preview's top row is see-through now.
    tap(XK_k);
    ASSERT_TRUE(wait_for([&](const Shot &s, std::string *why) {
        *why = "the preview still shows the stretched picture";
        return s.at(px + 100, py + 1) != blue && s.at(px + 100, py + 2 * 28) == blue;
    }));
    tap(XK_Return);
    ASSERT_TRUE(wait_for(no_dialog(IMPORT_W, IMPORT_H)));
    ASSERT_TRUE(frame_shows(kept));
    EXPECT_TRUE(title_becomes(title_for("face.pcx", true)));

    // Esc leaves the face as it is.
    pick_frame(1);
    FrameModel blank_face;
    ASSERT_TRUE(frame_shows(blank_face, 1));
    rest_pointer();
    ASSERT_TRUE(keys_until({XK_F5}, selector_is("Select Image File")));
    enter_in_selector("wide.png");
    ASSERT_TRUE(wait_for(dialog_is(IMPORT_W, IMPORT_H)));
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(no_dialog(IMPORT_W, IMPORT_H)));
    EXPECT_TRUE(frame_shows(blank_face, 1));

    // The next Load Image offers the kept proportions: Enter alone keeps them.
    ASSERT_TRUE(keys_until({XK_F5}, selector_is("Select Image File")));
    enter_in_selector("wide.png");
    ASSERT_TRUE(wait_for(dialog_is(IMPORT_W, IMPORT_H)));
    tap(XK_Return);
    ASSERT_TRUE(wait_for(no_dialog(IMPORT_W, IMPORT_H)));
    EXPECT_TRUE(frame_shows(kept, 1));
}

} // namespace
