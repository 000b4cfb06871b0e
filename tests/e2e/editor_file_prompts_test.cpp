// File commands that do not go as planned: a save that cannot be written is
// told and keeps the unsaved mark and the question at exit; "Save" in that
// question goes on only once the avatar is written; a cancelled Open and an
// unreadable file leave the open avatar, its title and its history alone.
#include <fstream>

#include "tests/e2e/editor_driver.h"

namespace {

class FilePrompts : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        rest_pointer();
        ASSERT_TRUE(keys_until({XK_F4}, title_is(title_for("", false))));
        capture_blank();
        pick_colour(RED);
        click_cell(10, 20, RED);
        drawn.set(10, 20, RED);
        ASSERT_TRUE(title_becomes(title_for("", true)));
        rest_pointer();
    }
    // Esc, and the one question, about the changes.
    void exit_until_asked_about_changes() {
        ASSERT_TRUE(keys_until({XK_Escape}, alert_is(3, {"You have unsaved changes."})));
    }
    FrameModel drawn;
};

TEST_F(FilePrompts, FailedSaveKeepsTheUnsavedMarkAndTheQuestionAtExit) {
    // A file where a folder should be: no one can write below it.
    std::ofstream(dir.file("blocker")) << "a file, not a folder";
    ASSERT_TRUE(keys_until({XK_Control_L, XK_F2}, selector_is("Save Avatar As")));
    enter_in_selector("blocker/face.bmp");
    ASSERT_TRUE(wait_for(alert_is(
        1, {"Could not write the avatar file:", dir.file("blocker/face.pcx"), "Not a directory"})));
    tap(XK_Return);
    ASSERT_TRUE(wait_for(no_alert()));
    EXPECT_TRUE(editor_responds());
    EXPECT_EQ(title(), title_for("", true));

    // Save on an untitled avatar asks for a name; leaving that writes nothing.
    ASSERT_TRUE(keys_until({XK_F2}, selector_is("Save Avatar As")));
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(no_selector()));
    EXPECT_TRUE(editor_responds()) << "the Esc that left the selector asked to quit";
    EXPECT_EQ(title(), title_for("", true));

    // "Save" at exit with the name dialog left: the editor stays.
    exit_until_asked_about_changes();
    tap(XK_s);
    ASSERT_TRUE(wait_for(selector_is("Save Avatar As")));
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(no_selector()));
    EXPECT_TRUE(editor_responds()) << "the editor ended without saving";
    EXPECT_EQ(title(), title_for("", true));
    EXPECT_TRUE(frame_shows(drawn));

    // "Save" at exit with a name: written, then the end.
    exit_until_asked_about_changes();
    tap(XK_s);
    ASSERT_TRUE(wait_for(selector_is("Save Avatar As")));
    enter_in_selector("saved.bmp");
    EXPECT_TRUE(editor_exits());
    EXPECT_TRUE(dir.exists("saved.pcx"));
    EXPECT_TRUE(history_files().empty());
}

TEST_F(FilePrompts, CancelledOrUnreadableOpenChangesNothing) {
    AlertBox box;
    ASSERT_TRUE(keys_until({XK_F3}, alert_is(3, {"You have unsaved changes."}, &box)));
    click_button(box, 1); // Discard
    ASSERT_TRUE(wait_for(selector_is("Select Avatar File")));
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(no_selector()));
    EXPECT_TRUE(editor_responds()) << "the Esc that left the selector asked to quit";
    EXPECT_EQ(title(), title_for("", true));
    EXPECT_TRUE(frame_shows(drawn));
    // The history is kept: the drawing undoes and redoes.
    EXPECT_TRUE(keys_until({XK_Control_L, XK_z}, frame_is(FrameModel())));
    EXPECT_TRUE(keys_until({XK_Control_L, XK_y}, frame_is(drawn)));

    std::ofstream(dir.file("broken.pcx")) << "not a picture at all";
    ASSERT_TRUE(keys_until({XK_F3}, alert_is(3, {"You have unsaved changes."})));
    tap(XK_d);
    ASSERT_TRUE(wait_for(selector_is("Select Avatar File")));
    enter_in_selector("broken.pcx");
    ASSERT_TRUE(wait_for(alert_is(1, {"Could not read the avatar file:", dir.file("broken.pcx"),
                                      "not a picture the editor can read"})));
    tap(XK_Return);
    ASSERT_TRUE(wait_for(no_alert()));
    EXPECT_TRUE(editor_responds());
    EXPECT_EQ(title(), title_for("", true));
    EXPECT_TRUE(frame_shows(drawn));
    EXPECT_TRUE(keys_until({XK_Control_L, XK_z}, frame_is(FrameModel())));
}

} // namespace
