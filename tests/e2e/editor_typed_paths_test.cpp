// A full path typed into the file selector names that file, whatever the
// field held: in Open over the selected folder, in Save As over the selected
// path of the open avatar, and in Load Image after End kept the folder shown
// for editing.
#include <sys/stat.h>

#include "tests/e2e/editor_driver.h"

namespace {

class TypedPaths : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_EQ(mkdir(dir.file("pictures").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(dir.file("saved").c_str(), 0700), 0);
        ASSERT_TRUE(run_command("/usr/bin/convert -size 256x58 xc:white -type palette PCX:'" +
                                dir.file("pictures/rose.pcx") + "'"));
        ASSERT_TRUE(run_command("/usr/bin/convert -size 128x116 xc:black +antialias" +
                                quadrant_drawing(128, 116) + " '" + dir.file("pictures/pic.png") +
                                "'"));
        rest_pointer();
    }
};

TEST_F(TypedPaths, AFullPathTypedInOpenSaveAsAndLoadImage) {
    // Open: the selector shows the working folder, selected; the path typed
    // replaces it.
    ASSERT_TRUE(keys_until({XK_F3}, selector_is("Select Avatar File")));
    type_text(dpy(), dir.file("pictures/rose.pcx"));
    tap(XK_Return);
    ASSERT_TRUE(title_becomes(title_for("pictures/rose.pcx", false)));

    // Save As: the avatar's path, selected, is replaced.
    rest_pointer();
    ASSERT_TRUE(keys_until({XK_Control_L, XK_F2}, selector_is("Save Avatar As")));
    type_text(dpy(), dir.file("saved/copy"));
    tap(XK_Return);
    ASSERT_TRUE(title_becomes(title_for("saved/copy.pcx", false)));
    ForeignPicture saved;
    ASSERT_TRUE(read_with_imagemagick(dir.file("saved/copy.pcx"), &saved));
    EXPECT_TRUE(is_avatar_picture(saved));

    // Load Image: End keeps the folder shown; the full path typed after it,
    // beginning with "/", replaces it. Its options follow.
    rest_pointer();
    ASSERT_TRUE(keys_until({XK_F5}, selector_is("Select Image File")));
    tap(XK_End);
    type_text(dpy(), dir.file("pictures/pic.png"));
    tap(XK_Return);
    ASSERT_TRUE(wait_for(dialog_is(352, 232)));
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(no_dialog(352, 232)));
    EXPECT_TRUE(editor_responds());
}

} // namespace
