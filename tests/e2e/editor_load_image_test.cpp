// Load Image with pictures made by other programs: a 128 x 116 picture in
// BMP, TGA, LBM and PCX fills the current frame at half size in the game's
// colours, its palette entry 0 see-through, and one Ctrl+Z takes it back; a
// palette PNG and a true-colour PNG with transparency land on the expected
// indices, their transparent pixels see-through; a BMP that Allegro cannot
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
    std::string bytes(const std::string &name) const {
        std::ifstream in(dir.file(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Colour of entry 0 of a palette-based file's own palette.
    Rgb first_palette_colour(const std::string &name) const {
        std::string b = bytes(name);
        size_t at = std::string::npos;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".pcx" && b.size() > 769)
            at = b.size() - 768; // the palette trails the picture
        else if (b.find("CMAP") != std::string::npos)
            at = b.find("CMAP") + 8; // after the chunk's name and length
        if (at == std::string::npos || at + 3 > b.size())
            return Rgb{-1, -1, -1};
        return Rgb{(unsigned char)b[at], (unsigned char)b[at + 1], (unsigned char)b[at + 2]};
    }
    // The picture at half size; a quadrant in the see-through colour is 0.
    FrameModel half_size(Rgb see_through) const {
        FrameModel m;
        const int quadrant[2][2] = {{RED, BLUE}, {GREEN, YELLOW}};
        for (int y = 0; y < CELLS_H; y++)
            for (int x0 = 0; x0 < CELLS_W; x0++) {
                int i = quadrant[y >= 29][x0 >= 32];
                m.set(x0, y, res.shown(i) == see_through ? 0 : i);
            }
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

    struct Case {
        std::string file;
        bool palette_based; // else true colour, matched without a see-through entry
    };
    const Case cases[] = {
        {"pic.bmp", false}, {"pic.tga", false}, {"pic.lbm", true}, {"pic.pcx", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Rgb see_through = c.palette_based ? first_palette_colour(c.file) : Rgb{-1, -1, -1};
        if (c.palette_based) {
            ASSERT_NE(see_through.r, -1) << "no palette in the file";
        }
        ASSERT_TRUE(keys_until({XK_F5}, selector_is("Select Image File")));
        // The selector starts in the last picture's folder, with no name.
        enter_in_selector(c.file);
        ASSERT_TRUE(frame_shows(half_size(see_through)));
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

    FrameModel opaque, see_through;
    opaque.fill_rect(0, 0, 31, 28, RED);
    opaque.fill_rect(32, 0, 63, 28, BLUE);
    opaque.fill_rect(0, 29, 31, 57, GREEN);
    opaque.fill_rect(32, 29, 63, 57, YELLOW);
    see_through.fill_rect(0, 0, 31, 28, RED);
    see_through.fill_rect(32, 29, 63, 57, YELLOW);

    ASSERT_TRUE(keys_until({XK_F5}, selector_is("Select Image File")));
    enter_in_selector("pal.png");
    ASSERT_TRUE(frame_shows(opaque));
    EXPECT_TRUE(title_becomes(title_for("", true)));

    // Over the opaque picture: what stays of it shows where alpha is low.
    ASSERT_TRUE(keys_until({XK_F5}, selector_is("Select Image File")));
    enter_in_selector("alpha.png");
    EXPECT_TRUE(frame_shows(see_through));
    EXPECT_TRUE(keys_until({XK_Control_L, XK_z}, frame_is(opaque)));
}

TEST_F(LoadImage, PngTooLargeIsToldWithItsSize) {
    ASSERT_TRUE(
        run_command("cd '" + dir.path() + "' && /usr/bin/convert -size 5000x3 xc:red big.png"));
    ASSERT_TRUE(keys_until({XK_F5}, selector_is("Select Image File")));
    enter_in_selector("big.png");
    ASSERT_TRUE(wait_for(alert_is(1, {"Could not read the picture:", dir.file("big.png"),
                                      "It is 5000 x 3 pixels; at most 4096 x 4096."})));
    tap(XK_Return);
    ASSERT_TRUE(wait_for(no_alert()));
    EXPECT_TRUE(frame_shows(FrameModel()));
    EXPECT_EQ(title(), title_for("", false));
}

TEST_F(LoadImage, UnreadablePictureIsToldAndChangesNothing) {
    // ImageMagick's plain BMP writer uses the version 5 header.
    ASSERT_TRUE(run_command("cd '" + dir.path() + "' && /usr/bin/convert pic.ppm BMP:bad.bmp"));
    std::string header = bytes("bad.bmp");
    ASSERT_GT(header.size(), 18u);
    ASSERT_EQ((unsigned char)header[14], 124) << "not a version 5 header";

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
