// Load Image with pictures made by other programs: a 128 x 116 picture in
// BMP, TGA, LBM and PCX fills the current frame at half size in the game's
// colours, palette entry 0 included, and one Ctrl+Z takes it back; a
// palette PNG and a true-colour PNG with transparency land on the expected
// indices, their transparent pixels see-through; a BMP the editor cannot
// read and a PNG too large to read are told and change nothing.
#include <fstream>
#include <iterator>

#include "tests/e2e/editor_driver.h"

namespace {

class LoadImage : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Quadrants in four colours of the game palette, as 8-bit values
        // that read back as exactly those entries.
        std::string cd = "cd '" + dir.path() + "' && ";
        ASSERT_TRUE(run_command(cd + "/usr/bin/convert -size 128x116 xc:black +antialias" +
                                quadrant_drawing(128, 116) + " -depth 8 pic.ppm"));
        ASSERT_TRUE(run_command(cd + "/usr/bin/convert pic.ppm BMP3:pic.bmp"));
        ASSERT_TRUE(run_command(cd + "/usr/bin/convert pic.ppm -orient TopLeft pic.tga"));
        ASSERT_TRUE(
            run_command(cd + "ppmtoilbm -maxplanes 8 -fixplanes 8 pic.ppm > pic.lbm 2>/dev/null"));
        ASSERT_TRUE(run_command(cd + "ppmtopcx -8bit pic.ppm > pic.pcx 2>/dev/null"));

        rest_pointer();
        ASSERT_TRUE(keys_until({XK_F4}, title_is(title_for("", false))));
        capture_blank();
    }
    // Load Image's dialog, taken as it is offered: stretched, no dithering,
    // the design's matching.
    void accept_fit() {
        ASSERT_TRUE(wait_for(dialog_is(352, 232)));
        tap(XK_Return);
        ASSERT_TRUE(wait_for(no_dialog(352, 232)));
    }
    std::string bytes(const std::string &name) const {
        std::ifstream in(dir.file(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The status strip's first line begins with the text, in white.
    static Check status_strip_says(const std::string &text) {
        return [text](const Shot &s, std::string *why) {
            std::vector<std::string> shown =
                colour_ink(s, 289, 17, 406, 31, palette_rgb(63, 63, 63));
            std::vector<std::string> want = text_block_ink({text}, 0, false);
            bool says =
                shown.size() == want.size() && !want.empty() && shown[0].size() >= want[0].size();
            for (size_t i = 0; says && i < want.size(); i++)
                says = shown[i].compare(0, want[i].size(), want[i]) == 0;
            *why = "the status strip does not say \"" + text + "\"";
            return says;
        };
    }
    // The picture at half size.
    static FrameModel half_size() {
        FrameModel m;
        m.fill_rect(0, 0, 31, 28, RED);
        m.fill_rect(32, 0, 63, 28, BLUE);
        m.fill_rect(0, 29, 31, 57, GREEN);
        m.fill_rect(32, 29, 63, 57, YELLOW);
        return m;
    }
};

TEST_F(LoadImage, PicturesOfEveryOfferedFormatLoadAtHalfSizeAndUndoInOneStep) {
    // A pixel under the picture, so the undo has something to bring back.
    FrameModel before;
    pick_colour(BLUE);
    click_cell(50, 50, BLUE);
    before.set(50, 50, BLUE);
    rest_pointer();

    // The palette-based ones have one of the four colours at entry 0.
    for (const char *file : {"pic.bmp", "pic.tga", "pic.lbm", "pic.pcx"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(keys_until({XK_F5}, selector_is("Select Image File")));
        // The selector starts in the last picture's folder, with no name.
        enter_in_selector(file);
        accept_fit();
        ASSERT_TRUE(frame_shows(half_size()));
        EXPECT_TRUE(title_becomes(title_for("", true)));
        EXPECT_TRUE(keys_until({XK_Control_L, XK_z}, frame_is(before)));
    }
}

TEST_F(LoadImage, PalettePngAndTrueColourPngWithTransparency) {
    std::string cd = "cd '" + dir.path() + "' && ";
    ASSERT_TRUE(run_command(cd + "/usr/bin/convert pic.ppm PNG8:pal.png"));
    // Alpha 0 over the blue quadrant, 100 over the green, 200 over the yellow.
    ASSERT_TRUE(run_command(cd + "/usr/bin/convert pic.ppm \\( -size 128x116 xc:white "
                                 "-fill 'gray(0)' -draw 'rectangle 64,0 127,57' "
                                 "-fill 'rgb(100,100,100)' -draw 'rectangle 0,58 63,115' "
                                 "-fill 'rgb(200,200,200)' -draw 'rectangle 64,58 127,115' \\) "
                                 "-alpha off -compose CopyOpacity -composite PNG32:alpha.png"));
    ASSERT_EQ(bytes("pal.png")[25], 3) << "not a palette PNG";
    ASSERT_EQ(bytes("alpha.png")[25], 6) << "not a true-colour PNG with alpha";

    FrameModel opaque = half_size(), see_through;
    see_through.fill_rect(0, 0, 31, 28, RED);
    see_through.fill_rect(32, 29, 63, 57, YELLOW);

    ASSERT_TRUE(keys_until({XK_F5}, selector_is("Select Image File")));
    enter_in_selector("pal.png");
    accept_fit();
    ASSERT_TRUE(frame_shows(opaque));
    EXPECT_TRUE(title_becomes(title_for("", true)));

    // Over the opaque picture: what stays of it shows where alpha is low.
    ASSERT_TRUE(keys_until({XK_F5}, selector_is("Select Image File")));
    enter_in_selector("alpha.png");
    accept_fit();
    EXPECT_TRUE(frame_shows(see_through));
    EXPECT_TRUE(keys_until({XK_Control_L, XK_z}, frame_is(opaque)));
}

// The largest picture taken, of noise, the slowest kind to read, comes in
// through the dialog, and the status strip is the editor's again afterwards.
// Whether the read lasts long enough for the progress line depends on the
// machine; when it shows and what it says is tested headless on a clock the
// test sets.
TEST_F(LoadImage, TheLargestNoisyPictureComesInAndTheStatusStripIsTheEditorsAgain) {
    ASSERT_TRUE(run_command("cd '" + dir.path() +
                            "' && /usr/bin/convert -size 4096x4096 xc: +noise Random -depth 8 "
                            "PNG24:noise.png"));
    ASSERT_TRUE(keys_until({XK_F5}, selector_is("Select Image File")));
    enter_in_selector("noise.png");
    ASSERT_TRUE(wait_for(dialog_is(352, 232), 30000));
    tap(XK_Return);
    EXPECT_TRUE(wait_for(title_is(title_for("", true)), 30000));
    EXPECT_TRUE(wait_for(
        [this](const Shot &s, std::string *why) { return !status_strip_says("Reading")(s, why); }));
}

TEST_F(LoadImage, PngTooLargeIsToldWithItsSize) {
    ASSERT_TRUE(
        run_command("cd '" + dir.path() + "' && /usr/bin/convert -size 5000x3 xc:red big.png"));
    ASSERT_TRUE(keys_until({XK_F5}, selector_is("Select Image File")));
    enter_in_selector("big.png");
    ASSERT_TRUE(wait_for(alert_is(1, {"Could not read the picture:", dir.file("big.png"),
                                      "too large: 5000 x 3, at most 4096 x 4096"})));
    tap(XK_Return);
    ASSERT_TRUE(wait_for(no_alert()));
    EXPECT_TRUE(frame_shows(FrameModel()));
    EXPECT_EQ(title(), title_for("", false));
}

TEST_F(LoadImage, UnreadablePictureIsToldAndChangesNothing) {
    // A BMP whose pixels are compressed as JPEG, which the editor does not
    // read: ImageMagick's BMP with its compression field changed.
    ASSERT_TRUE(run_command("cd '" + dir.path() + "' && /usr/bin/convert pic.ppm BMP3:bad.bmp"));
    std::string bad = bytes("bad.bmp");
    ASSERT_GT(bad.size(), 34u);
    ASSERT_EQ(bad[14], 40) << "not the 40-byte header";
    bad[30] = 4;
    std::ofstream(dir.file("bad.bmp"), std::ios::binary) << bad;

    // A saved avatar with one pixel: clean, with something to keep.
    FrameModel kept;
    pick_colour(RED);
    click_cell(10, 20, RED);
    kept.set(10, 20, RED);
    rest_pointer();
    ASSERT_TRUE(keys_until({XK_Control_L, XK_F2}, selector_is("Save Avatar As")));
    enter_in_selector("kept.pcx");
    ASSERT_TRUE(title_becomes(title_for("kept.pcx", false)));

    ASSERT_TRUE(keys_until({XK_F5}, selector_is("Select Image File")));
    enter_in_selector("bad.bmp");
    ASSERT_TRUE(wait_for(alert_is(1, {"Could not read the picture:", dir.file("bad.bmp"),
                                      "not a picture the editor can read"})));
    tap(XK_Return);
    ASSERT_TRUE(wait_for(no_alert()));
    EXPECT_TRUE(editor_responds());
    EXPECT_EQ(title(), title_for("kept.pcx", false));
    EXPECT_TRUE(frame_shows(kept));
}

} // namespace
