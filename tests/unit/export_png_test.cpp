// Export PNG: the question's answer decides what is written and how large,
// under the name proposed beside the avatar or one chosen; a folder, a file
// the user will not replace and a failed write are told and never end in a
// wrong file; and the picture writer refuses a face or an enlargement that
// does not exist, naming which.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "document/avatar.h"
#include "document/avatar_export.h"
#include "editing/editing_state.h"
#include "document/document.h"
#include "document/history.h"
#include "tests/support/command_output.h"
#include "tests/support/headless.h"
#include "tests/support/scripted_prompts.h"
#include "ui/export_commands.h"
#include "ui/file_commands.h"

namespace {

// What the question is shown and what it answers.
ExportChoice asked, answer;
int answered, times_asked;

int scripted_question(ExportChoice *choice) {
    times_asked++;
    asked = *choice;
    if (answered)
        *choice = answer;
    return answered;
}

class ExportPng : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        saved_question = export_question;
        export_question = scripted_question;
        times_asked = 0;
        answered = 1;
        remembered_export_choice = {1, 4};
        dir = scratch->path();
        open_blank_avatar();
        snprintf(the_document().path, sizeof(the_document().path), "%s/face.pcx", dir.c_str());
        set_document_unsaved(true);
    }
    void TearDown() override {
        export_question = saved_question;
        remembered_export_choice = {1, 4};
        EditorFixture::TearDown();
    }
    // ImageMagick's "PNG 192x174" of a file.
    static std::string identify(const std::string &path) {
        return output_of("/usr/bin/identify -format '%m %wx%h' '" + path + "' 2>&1");
    }
    ScriptedPrompts script;
    std::string dir;

  private:
    int (*saved_question)(ExportChoice *) = nullptr;
};

TEST_F(ExportPng, TheAnswerChoosesTheFaceAndSizeAndIsOfferedNextTime) {
    set_current_face(1);
    answer = {0, 3};
    script.paths = {dir + "/face-happy.png"};
    cmd_export_png();
    EXPECT_EQ(asked.whole, 1) << "first the remembered choice";
    EXPECT_EQ(asked.scale, 4);
    ASSERT_EQ(script.dialogs, std::vector<std::string>{"Export PNG"});
    EXPECT_EQ(script.starts[0], dir + "/face-happy.png");
    EXPECT_EQ(identify(dir + "/face-happy.png"), "PNG 192x174");
    EXPECT_TRUE(script.first_lines.empty()) << "nothing told";
    // The document keeps its name and its unsaved change.
    EXPECT_EQ(std::string(the_document().path), dir + "/face.pcx");
    EXPECT_EQ(document_modified(), 1);

    // The next export offers what was chosen, and the whole avatar is
    // proposed under the avatar's name.
    answer = {1, 1};
    script.clear();
    script.paths = {dir + "/face.png"};
    cmd_export_png();
    EXPECT_EQ(asked.whole, 0);
    EXPECT_EQ(asked.scale, 3);
    EXPECT_EQ(script.starts[0], dir + "/face.png");
    EXPECT_EQ(identify(dir + "/face.png"), "PNG 256x58");
}

TEST_F(ExportPng, LettingTheQuestionGoAsksForNoFileAndForgetsNothing) {
    answered = 0;
    cmd_export_png();
    EXPECT_EQ(times_asked, 1);
    EXPECT_TRUE(script.dialogs.empty());
    EXPECT_EQ(remembered_export_choice.whole, 1);
    EXPECT_EQ(remembered_export_choice.scale, 4);

    // Without an avatar there is nothing to export and nothing to ask.
    destroy_avatar(the_document().avatar);
    the_document().avatar = nullptr;
    answered = 1;
    cmd_export_png();
    EXPECT_EQ(times_asked, 1);
}

TEST_F(ExportPng, AFolderAndAFileKeptAreAskedAgainAndAFailedWriteIsTold) {
    ASSERT_EQ(mkdir((dir + "/pictures").c_str(), 0755), 0);
    write_bytes((dir + "/kept.png").c_str(), "the user's own");
    answer = {1, 2};
    // A folder; a file the user keeps; the same file, now to be replaced.
    script.paths = {dir + "/pictures", dir + "/kept.png", dir + "/kept.png"};
    script.answers = {1, 2, 1};
    cmd_export_png();
    ASSERT_EQ(script.dialogs.size(), 3u);
    EXPECT_EQ(script.starts[1], dir + "/pictures") << "the folder's name, to be changed";
    EXPECT_EQ(script.starts[2], dir + "/kept.png") << "the file kept is offered again";
    ASSERT_EQ(script.first_lines.size(), 3u);
    EXPECT_EQ(script.third_lines[0], "It is a folder, not a file.");
    EXPECT_EQ(script.second_lines[1], "already exists.");
    EXPECT_EQ(script.second_lines[2], "already exists.");
    EXPECT_EQ(identify(dir + "/kept.png"), "PNG 512x116");

    // A write that fails is told with the system's reason.
    script.clear();
    script.paths = {dir + "/missing/out.png"};
    cmd_export_png();
    ASSERT_EQ(script.first_lines.size(), 1u);
    EXPECT_EQ(script.first_lines[0], "Could not write the picture:");
    EXPECT_EQ(script.third_lines[0], "No such file or directory");
}

// Save As and Export PNG ask for their file alike: a folder in the file's
// place is told, and the dialog opens again at its name, in the folder that
// holds it, for the user to change; No to replacing a file opens it again at
// that file. Nothing is written until a file is let go.
TEST_F(ExportPng, SaveAsAndExportAnswerAFolderAndAFileKeptAlike) {
    ASSERT_EQ(mkdir((dir + "/pictures.pcx").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir + "/pictures.png").c_str(), 0755), 0);
    write_bytes((dir + "/kept.pcx").c_str(), "the user's own");
    write_bytes((dir + "/kept.png").c_str(), "the user's own");
    answer = {1, 2};
    struct Case {
        const char *name;
        int (*command)(void);
        std::string typed;     // the extension typed
        std::string extension; // of the file written
        const char *failure;
    } cases[] = {
        {"Save As", cmd_save_as, "", ".pcx", "Could not write the avatar file:"},
        {"Export PNG", cmd_export_png, ".png", ".png", "Could not write the picture:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clear();
        // The folder's name as typed, the file kept, then let go.
        script.paths = {dir + "/pictures" + c.typed, dir + "/kept" + c.typed, ""};
        script.answers = {1, 2};
        c.command();
        ASSERT_EQ(script.dialogs.size(), 3u);
        ASSERT_EQ(script.first_lines.size(), 2u);
        EXPECT_EQ(script.first_lines[0], c.failure);
        EXPECT_EQ(script.third_lines[0], "It is a folder, not a file.");
        EXPECT_EQ(script.starts[1], dir + "/pictures" + c.extension);
        EXPECT_EQ(script.second_lines[1], "already exists.");
        EXPECT_EQ(script.starts[2], dir + "/kept" + c.extension);
        EXPECT_EQ(read_bytes((dir + "/kept" + c.extension).c_str()), "the user's own");
    }
    EXPECT_EQ(document_modified(), 1);
}

TEST(AvatarExport, AFaceOrEnlargementThatDoesNotExistIsRefusedByName) {
    start_headless_allegro();
    Avatar *avatar = create_blank_avatar();
    ASSERT_NE(avatar, nullptr);
    PALETTE palette;
    get_palette(palette);
    struct Case {
        int face, scale;
        const char *reason;
    } cases[] = {
        {4, 1, "There is no face 4: the faces are Normal, Happy, Pain and Upset."},
        {-2, 4, "There is no face -2: the faces are Normal, Happy, Pain and Upset."},
        {0, 0, "The enlargement must be 1 to 8."},
        {EXPORT_WHOLE_AVATAR, 9, "The enlargement must be 1 to 8."},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> png;
        char reason[160] = "";
        EXPECT_EQ(encode_avatar_png(avatar, palette, c.face, c.scale, &png, reason, sizeof(reason)),
                  0);
        EXPECT_STREQ(reason, c.reason) << "face " << c.face << ", scale " << c.scale;
        EXPECT_TRUE(png.empty());
    }
    // The largest picture at both ends of the range.
    for (int face : {(int)EXPORT_WHOLE_AVATAR, FRAME_COUNT - 1}) {
        std::vector<unsigned char> png;
        char reason[160] = "";
        EXPECT_EQ(encode_avatar_png(avatar, palette, face, EXPORT_SCALE_MAX, &png, reason,
                                    sizeof(reason)),
                  1)
            << reason;
    }
    destroy_avatar(avatar);
}

} // namespace
