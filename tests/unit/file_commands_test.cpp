// The file commands with their prompts: the answers are given where the
// alerts and the file dialog would be shown.
#include <allegro.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/avatar.h"
#include "document/history.h"
#include "document/window_title.h"
#include "editing/editing_state.h"
#include "ui/history_commands.h"
#include "editing/selection.h"
#include "tests/support/headless.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/held_lock.h"
#include "ui/file_commands.h"
#include "ui/prompts.h"
#include "ui/remembered_settings.h"

namespace {

// Each test scripts the answers, runs a command function, then checks the document, the files on
// disk and what the prompts recorded. The records pile up within a test until it clears them, so a
// count or an index also covers prompts from earlier steps of the same test.
class FileCommands : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // An alert with no scripted answer gets 2, which is No in the replace and quit questions
        // below. It is set after the base SetUp has run.
        script.alert_default = 2;
    }
    // An edit as a tool makes it: one undo step, then a pixel.
    void edit(int x, int y, int colour) {
        before_change();
        putpixel(the_document().avatar->frames[current_face()], x, y, colour);
    }
    // Needs an open avatar, as the pointer is used unchecked. getpixel() gives -1 outside the
    // bitmap, so a wrong coordinate does not pass for the blank colour 0.
    int pixel(int frame, int x, int y) {
        return getpixel(the_document().avatar->frames[frame], x, y);
    }
    // Answers each prompt in turn and records what it asked.
    ScriptedPrompts script;
};

TEST_F(FileCommands, NewOpensABlankUntitledCleanAvatar) {
    cmd_new();
    ASSERT_NE(the_document().avatar, nullptr);
    EXPECT_EQ(pixel(2, 10, 10), 0);
    EXPECT_STREQ(window_title_text(), "Zarvo Avatar Editor - Untitled");
    EXPECT_TRUE(script.second_lines.empty()) << "nothing to lose, nothing asked";
}

TEST_F(FileCommands, SaveAsForcesThePcxExtensionAndMakesTheDocumentClean) {
    cmd_new();
    // Without an edit the document would be clean already, and the checks for 0 changes after the
    // save would prove nothing.
    edit(3, 4, 17);
    std::string dir = scratch->path();
    script.paths = {dir + "/face.bmp"};
    cmd_save_as();
    EXPECT_STREQ(the_document().path, (dir + "/face.pcx").c_str());
    EXPECT_EQ(window_title_text(), "Zarvo Avatar Editor - " + dir + "/face.pcx");
    EXPECT_EQ(document_modified(), 0);
    EXPECT_EQ(unsaved_change_count(), 0);
    // Reading the file back shows that the pixel reached the disk and is not just in the open
    // document. The loaded avatar belongs to the test, which must destroy it.
    Avatar *back = load_avatar((dir + "/face.pcx").c_str(), nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(getpixel(back->frames[0], 3, 4), 17);
    destroy_avatar(back);

    // A name without extension gets ".pcx".
    script.paths = {dir + "/plain"};
    // The document already has the path face.pcx here, so this also shows that Save As moves it to
    // the newly chosen name.
    cmd_save_as();
    EXPECT_STREQ(the_document().path, (dir + "/plain.pcx").c_str());
}

TEST_F(FileCommands, SaveAsAsksBeforeTheForcedExtensionReplacesAnotherFile) {
    std::string dir = scratch->path();
    cmd_new();
    edit(1, 1, 21);
    script.paths = {dir + "/face.pcx"};
    cmd_save_as();
    // The file on disk holds 21 and the open avatar now holds 22 at the same pixel, so reading
    // that pixel back tells whether the file was replaced.
    edit(1, 1, 22);
    // "face.bmp" becomes "face.pcx", which is there already: No keeps it.
    script.answers = {2};
    script.paths = {dir + "/face.bmp"};
    cmd_save_as();
    // The script has not been cleared since the first Save As, so a count of one also means that
    // saving to a free name asked nothing.
    ASSERT_EQ(script.second_lines.size(), 1u);
    EXPECT_EQ(script.first_lines[0], "face.pcx");
    EXPECT_EQ(script.second_lines[0], "already exists.");
    EXPECT_EQ(document_modified(), 1);
    Avatar *kept = load_avatar((dir + "/face.pcx").c_str(), nullptr);
    ASSERT_NE(kept, nullptr);
    // Still 21: after No the file has the first save's pixel, and the edit to 22 lives only in the
    // open document.
    EXPECT_EQ(getpixel(kept->frames[0], 1, 1), 21);
    destroy_avatar(kept);
    // Yes replaces it.
    script.answers = {1};
    script.paths = {dir + "/face.bmp"};
    cmd_save_as();
    EXPECT_EQ(document_modified(), 0);
    kept = load_avatar((dir + "/face.pcx").c_str(), nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(getpixel(kept->frames[0], 1, 1), 22);
    destroy_avatar(kept);
}

TEST_F(FileCommands, SaveOnAnUntitledAvatarAsksForAPathAndCancelWritesNothing) {
    cmd_new();
    edit(1, 1, 9);
    // An empty path is how the script cancels a file dialog.
    script.paths = {""};
    cmd_save();
    // Comparing the whole list checks the title and also that the dialog came up just once.
    EXPECT_EQ(script.dialogs, std::vector<std::string>{"Save Avatar As"});
    EXPECT_EQ(document_modified(), 1);
    EXPECT_STREQ(the_document().path, "");
    EXPECT_STREQ(window_title_text(), "*Zarvo Avatar Editor - Untitled");
}

TEST_F(FileCommands, FailedWriteIsReportedAndKeepsTheUnsavedMark) {
    cmd_new();
    edit(1, 1, 9);
    // A directory that does not exist: the write fails even for root.
    std::string bad = scratch->path() + "/no-such-dir/face.pcx";
    script.paths = {bad};
    cmd_save_as();
    ASSERT_EQ(script.second_lines.size(), 1u);
    EXPECT_NE(script.first_lines[0].find("Could not write"), std::string::npos);
    EXPECT_NE(script.second_lines[0].find("face.pcx"), std::string::npos);
    EXPECT_EQ(document_modified(), 1);
    // The count is the one edit made above; a failed write must not reset it.
    EXPECT_EQ(unsaved_change_count(), 1);
    EXPECT_EQ(window_title_text()[0], '*');
    EXPECT_STREQ(the_document().path, "") << "the avatar has still no file";

    // Exit still asks about the changes: Cancel.
    script.answers = {UNSAVED_CANCEL};
    cmd_exit();
    EXPECT_EQ(quit_requested(), 0);
    // The alert about the failed write is still in the list, so the exit question is the last
    // entry, not the first.
    EXPECT_EQ(script.second_lines.back(), "You have unsaved changes.");
}

TEST_F(FileCommands, SaveOfTheOpenFileFailingKeepsItsPathAndMark) {
    cmd_new();
    std::string dir = scratch->path();
    script.paths = {dir + "/face.pcx"};
    cmd_save_as();
    ASSERT_EQ(document_modified(), 0);
    edit(2, 2, 5);
    // The file's place becomes a directory: the next write cannot replace it.
    ASSERT_EQ(remove((dir + "/face.pcx").c_str()), 0);
    ASSERT_EQ(mkdir((dir + "/face.pcx").c_str(), 0755), 0);
    // The document has a path by now, so Save goes straight to it and the test scripts no new one.
    cmd_save();
    EXPECT_EQ(document_modified(), 1);
    EXPECT_EQ(unsaved_change_count(), 1);
    EXPECT_STREQ(the_document().path, (dir + "/face.pcx").c_str());
    EXPECT_EQ(window_title_text()[0], '*');
}

TEST_F(FileCommands, UnsavedChangesPromptDecidesWhetherNewGoesOn) {
    // A row is one way through the prompt. When the document is replaced, pixel (5, 6) is 0 and
    // the avatar clean; otherwise the pixel still has 40 and the change is still unsaved.
    struct Case {
        const char *name;
        int answer;
        std::string save_path; // "" cancels the Save As dialog
        bool replaced;
    };
    std::string dir = scratch->path();
    const Case cases[] = {
        {"cancel keeps the document", UNSAVED_CANCEL, "", false},
        {"discard goes on", UNSAVED_DISCARD, "", true},
        {"save that writes goes on", UNSAVED_SAVE, dir + "/kept.pcx", true},
        {"save with the dialog cancelled stops", UNSAVED_SAVE, "", false},
        {"save that fails stops", UNSAVED_SAVE, dir + "/missing/x.pcx", false},
    };
    for (const Case &c : cases) {
        cmd_new();
        edit(5, 6, 40);
        // Clearing after the setup drops whatever the first cmd_new() asked about the previous
        // row's document, so the first recorded line belongs to the second cmd_new().
        script.clear();
        script.answers = {c.answer};
        script.paths = {c.save_path};
        cmd_new();
        // Only the first line is checked, because a save that fails adds its own alert after the
        // question.
        EXPECT_EQ(script.second_lines.front(), "You have unsaved changes.") << c.name;
        EXPECT_EQ(pixel(0, 5, 6), c.replaced ? 0 : 40) << c.name;
        EXPECT_EQ(document_modified(), c.replaced ? 0 : 1) << c.name;
    }
    // Only the third row writes this file; the later rows cancel the dialog or name a missing
    // folder. Finding 40 in it shows that the old document was saved before New blanked it.
    Avatar *kept = load_avatar((dir + "/kept.pcx").c_str(), nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(getpixel(kept->frames[0], 5, 6), 40);
    destroy_avatar(kept);
}

TEST_F(FileCommands, CancelledOpenChangesNothing) {
    cmd_new();
    edit(1, 2, 30);
    edit(1, 3, 31);
    select_all();
    // Discard is answered first and the dialog is cancelled after it. The answer alone must not
    // throw anything away: both undo steps, the selection and the unsaved mark have to survive
    // until a file is really opened.
    script.answers = {UNSAVED_DISCARD};
    script.paths = {""};
    cmd_open();
    EXPECT_EQ(script.dialogs, std::vector<std::string>{"Select Avatar File"});
    EXPECT_EQ(undo_steps(), 2);
    EXPECT_EQ(document_modified(), 1);
    EXPECT_EQ(selection().state, SEL_MADE);
    EXPECT_STREQ(window_title_text(), "*Zarvo Avatar Editor - Untitled");
    EXPECT_EQ(pixel(0, 1, 3), 31);
}

TEST_F(FileCommands, OpenOfAnUnreadableFileKeepsTheDocumentAndSaysSo) {
    cmd_new();
    edit(4, 4, 12);
    // The name has the right extension but the content is plain text, so it is the reading that
    // fails, not the choice of the name.
    std::string junk = scratch->path() + "/junk.pcx";
    FILE *f = fopen(junk.c_str(), "wb");
    fputs("not a picture", f);
    fclose(f);
    // Two alerts are expected: the question about unsaved changes, then the report that the file
    // could not be read. That is why the checks on the report use index 1.
    script.answers = {UNSAVED_DISCARD, 1};
    script.paths = {junk};
    cmd_open();
    ASSERT_EQ(script.second_lines.size(), 2u);
    EXPECT_NE(script.first_lines[1].find("Could not read"), std::string::npos);
    EXPECT_NE(script.second_lines[1].find("junk.pcx"), std::string::npos);
    EXPECT_EQ(script.third_lines[1], "not a picture the editor can read");
    ASSERT_NE(the_document().avatar, nullptr);
    // The edit survives although Discard was answered, so a failed read must leave the old avatar
    // and its history in place.
    EXPECT_EQ(pixel(0, 4, 4), 12);
    EXPECT_EQ(undo_steps(), 1);
    EXPECT_STREQ(the_document().path, "");
}

// Open of a picture that Load Image reads, whatever its name, says so and
// keeps the document; Load Image then brings it in.
TEST_F(FileCommands, OpenOfAPictureSaysThatLoadImageBringsItIntoAFace) {
    std::string cd = "cd '" + scratch->path() + "' && ";
    // The pictures come from ImageMagick's convert and Netpbm's ppmtoilbm, so both must be
    // installed. The commands are joined with &&, so the first one that fails makes the status
    // nonzero and stops the test here.
    ASSERT_EQ(system((cd + "convert -size 8x6 xc:'rgb(200,40,40)' pic.ppm && "
                           "convert pic.ppm BMP3:pic.bmp && convert pic.ppm pic.tga && "
                           "convert pic.ppm PNG24:pic.png && cp pic.png png_named.pcx && "
                           "ppmtoilbm pic.ppm > pic.lbm 2>/dev/null")
                         .c_str()),
              0);
    // A file and the format the alert should name. png_named.pcx holds PNG data under a .pcx name,
    // so the format has to come from the content and not from the extension.
    const struct {
        const char *file, *kind;
    } cases[] = {{"pic.bmp", "BMP"},
                 {"pic.tga", "TGA"},
                 {"pic.png", "PNG"},
                 {"png_named.pcx", "PNG"},
                 {"pic.lbm", "LBM"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // From the second turn on, the picture loaded in the turn before is an unsaved change, and
        // cmd_new() asks about it. The clear() after it removes that question, and any answer left
        // over, before the part under test.
        script.answers = {UNSAVED_DISCARD};
        cmd_new();
        script.clear();
        script.paths = {scratch->path() + "/" + c.file};
        cmd_open();
        ASSERT_EQ(script.second_lines.size(), 1u);
        EXPECT_EQ(script.second_lines[0],
                  std::string("is a ") + c.kind + " picture, not an avatar file.");
        EXPECT_EQ(script.third_lines[0], "Load Image brings it into a face.");
        EXPECT_STREQ(the_document().path, "");
        EXPECT_EQ(pixel(0, 20, 20), 0) << "the blank document stays";

        script.paths = {scratch->path() + "/" + c.file};
        cmd_load_image();
        // The one line is the alert from cmd_open() above; Load Image must add none.
        EXPECT_EQ(script.second_lines.size(), 1u) << "Load Image told a problem";
        // The picture is only 8 x 6, so a colour at (20, 20) also shows that it was scaled up.
        EXPECT_NE(pixel(0, 20, 20), 0) << "the picture did not come in";
    }
}

TEST_F(FileCommands, OpenReadsTheFileMatchedToTheGamePaletteWithAFreshHistory) {
    cmd_new();
    edit(7, 8, 50);
    std::string dir = scratch->path();
    script.paths = {dir + "/a.pcx"};
    cmd_save_as();
    cmd_new();
    // The discarded document differs from the file in two places. After Open, (7, 8) has the
    // file's 50 and (0, 0) is back to 0, so nothing of the discarded edit is mixed in.
    edit(0, 0, 3);
    script.answers = {UNSAVED_DISCARD};
    script.paths = {dir + "/a.pcx"};
    cmd_open();
    EXPECT_EQ(pixel(0, 7, 8), 50);
    EXPECT_EQ(pixel(0, 0, 0), 0);
    EXPECT_EQ(undo_steps(), 0);
    EXPECT_EQ(document_modified(), 0);
    EXPECT_EQ(window_title_text(), "Zarvo Avatar Editor - " + dir + "/a.pcx");
}

TEST_F(FileCommands, ExitAsksFirstAndOnlyYesQuits) {
    // No document has been made, so nothing is unsaved and the plain question about quitting is
    // asked.
    script.answers = {2};
    cmd_exit();
    EXPECT_EQ(quit_requested(), 0);
    EXPECT_EQ(script.second_lines.back(), "Want to quit?");
    script.answers = {1};
    cmd_exit();
    EXPECT_EQ(quit_requested(), 1);
}

TEST_F(FileCommands, ExitWithUnsavedChangesAsksOnce) {
    struct Case {
        int answer;
        const char *path; // what Save As is given; none for no Save As
        bool quits;
    };
    const Case cases[] = {
        {UNSAVED_CANCEL, nullptr, false},
        {UNSAVED_DISCARD, nullptr, true},
        {UNSAVED_SAVE, "kept.pcx", true},
        {UNSAVED_SAVE, nullptr, false}, // Save As left: nothing written, nothing lost
    };
    for (const Case &c : cases) {
        // A row can end with its change still unsaved, and cmd_new() would then ask a question of
        // its own. Taking the mark off first keeps the setup silent.
        set_document_unsaved(false);
        cmd_new();
        edit(1, 1, 9);
        // The request to quit stays set once a row has quit, so without this reset a later row
        // that must not quit would fail.
        set_quit_requested(0);
        script.second_lines.clear();
        script.answers = {c.answer};
        // A row without a path hands the dialog an empty one, which cancels it. For Discard and
        // Cancel it should go unused.
        script.paths = {c.path ? scratch->path() + "/" + c.path : ""};
        cmd_exit();
        // The list is compared as a whole: after the question about unsaved changes, "Want to
        // quit?" must not follow.
        EXPECT_EQ(script.second_lines, std::vector<std::string>{"You have unsaved changes."})
            << "answer " << c.answer;
        EXPECT_EQ(quit_requested(), c.quits ? 1 : 0) << "answer " << c.answer;
        if (c.path) {
            EXPECT_EQ(document_modified(), 0);
        }
    }
}

TEST_F(FileCommands, LoadImageScalesAndMatchesIntoTheCurrentFrameAsOneUndoStep) {
    cmd_new();
    // A face other than the first, so that a picture drawn into frame 0 by mistake would be
    // noticed.
    set_current_face(1);
    // A 128 x 116 picture in its own palette: left half one colour, right
    // half another, a stripe along the top in the game's see-through colour.
    PALETTE own;
    for (int i = 0; i < 256; i++)
        own[i] = RGB{0, 0, 0, 0};
    // Entry 0 gets the game's own colour 0, so the stripe should match to the see-through index.
    // The red and blue entries have to be matched by colour, as their numbers 1 and 2 mean
    // something only in this palette.
    own[0] = game_palette()[0];
    own[1] = RGB{63, 0, 0, 0};
    own[2] = RGB{0, 0, 63, 0};
    // Exactly twice the 64 x 58 frame in both directions, so the edge at column 64 lands on 32 and
    // the stripe's rows 0 to 3 become rows 0 and 1.
    BITMAP *pic = create_bitmap(128, 116);
    rectfill(pic, 0, 0, 63, 115, 1);
    rectfill(pic, 64, 0, 127, 115, 2);
    rectfill(pic, 0, 0, 127, 3, 0);
    std::string path = scratch->path() + "/import.pcx";
    ASSERT_EQ(save_pcx(path.c_str(), pic, own), 0);
    destroy_bitmap(pic);

    // This pixel lies under the see-through stripe, so it would stay visible if the frame were not
    // cleared first. It is set without before_change(), so the single undo step counted below is
    // that of Load Image.
    putpixel(the_document().avatar->frames[1], 40, 0, 7);
    script.paths = {path};
    cmd_load_image();
    EXPECT_STREQ(last_picture_path(), path.c_str());
    EXPECT_EQ(undo_steps(), 1);
    // The matched indexes are read from the picture and checked through the palette, so the test
    // does not depend on where the game keeps its red and blue.
    int red = pixel(1, 10, 30), blue = pixel(1, 50, 30);
    EXPECT_EQ(game_palette()[red].r, 63);
    EXPECT_EQ(game_palette()[red].g, 0);
    EXPECT_EQ(game_palette()[blue].b, 63);
    EXPECT_EQ(game_palette()[blue].r, 0);
    // Half size: the colour edge at column 32, the top two rows see-through.
    EXPECT_EQ(pixel(1, 31, 30), red);
    EXPECT_EQ(pixel(1, 32, 30), blue);
    EXPECT_EQ(pixel(1, 40, 0), 0) << "the frame is cleared before the picture is drawn";
    EXPECT_EQ(pixel(1, 40, 2), blue);
    EXPECT_EQ(pixel(0, 10, 30), 0) << "other frames untouched";

    // One undo has to take back both the clearing and the drawing: the 7 under the stripe returns
    // and the red is gone.
    undo();
    EXPECT_EQ(pixel(1, 40, 0), 7);
    EXPECT_EQ(pixel(1, 10, 30), 0);
}

TEST_F(FileCommands, LoadImageOfAnUnreadablePictureSaysSoAndChangesNothing) {
    cmd_new();
    edit(2, 2, 9);
    select_all();
    std::string bad = scratch->path() + "/bad.bmp";
    FILE *f = fopen(bad.c_str(), "wb");
    // These are 10 bytes: the BMP signature is there, but the text ends before the 14 bytes of a
    // BMP file header, hence the reason "truncated" below.
    fputs("BM garbage", f);
    fclose(f);
    script.paths = {bad};
    cmd_load_image();
    ASSERT_EQ(script.second_lines.size(), 1u);
    EXPECT_NE(script.second_lines[0].find("bad.bmp"), std::string::npos);
    EXPECT_EQ(script.third_lines[0], "truncated");
    // The one step is the edit above. A picture that cannot be read must not leave an undo step
    // that changes nothing.
    EXPECT_EQ(undo_steps(), 1);
    EXPECT_EQ(pixel(0, 2, 2), 9);
    // The path is remembered although the read failed, and the selection is gone, unlike after a
    // cancelled Open, which keeps it.
    EXPECT_STREQ(last_picture_path(), bad.c_str());
    EXPECT_EQ(selection().state, SEL_NONE);
}

// No cmd_new() here: the fixture starts without an avatar, and the commands have to return before
// they show a dialog.
TEST_F(FileCommands, CommandsNeedingAnAvatarDoNothingWithoutOne) {
    cmd_save();
    cmd_save_as();
    cmd_load_image();
    EXPECT_TRUE(script.dialogs.empty());
    EXPECT_EQ(the_document().avatar, nullptr);
}

// A PCX file of the avatar's colours w x h, the left half colour 40.
void write_picture(const std::string &path, int w, int h) {
    BITMAP *pic = create_bitmap(w, h);
    // create_bitmap() does not clear its memory, so the right half would otherwise hold whatever
    // was there before.
    clear_bitmap(pic);
    // rectfill() includes both corners, hence the - 1: a width of 128 fills columns 0 to 63.
    rectfill(pic, 0, 0, w / 2 - 1, h - 1, 40);
    ASSERT_EQ(save_pcx(path.c_str(), pic, game_palette()), 0);
    destroy_bitmap(pic);
}

TEST_F(FileCommands, OnlyOpenAndLoadImageStartInTheFolderWithNoName) {
    // The rows give the order of choice. Open prefers the avatar's folder and falls back to the
    // last picture's, and Load Image does the reverse. A start that is only a folder ends in a
    // slash; Save As gets the full name.
    struct Case {
        const char *name;
        std::string avatar_path, image_path;
        int (*command)(void);
        std::string start;
    } cases[] = {
        {"open beside the avatar", "/home/ann/faces/face.pcx", "/tmp/pics/sun.bmp", cmd_open,
         "/home/ann/faces/"},
        {"open of an untitled avatar: beside the last picture", "", "/tmp/pics/sun.bmp", cmd_open,
         "/tmp/pics/"},
        {"open with nothing yet: the working folder", "", "", cmd_open, ""},
        {"a relative name: the working folder", "face.pcx", "", cmd_open, ""},
        {"load image beside the last picture", "/home/ann/faces/face.pcx", "/tmp/pics/sun.bmp",
         cmd_load_image, "/tmp/pics/"},
        {"first load image: beside the avatar", "/home/ann/faces/face.pcx", "", cmd_load_image,
         "/home/ann/faces/"},
        {"save as proposes the avatar's own name", "/home/ann/faces/face.pcx", "/tmp/pics/sun.bmp",
         cmd_save_as, "/home/ann/faces/face.pcx"},
    };
    for (const Case &c : cases) {
        cmd_new();
        // The path is written straight into the document, so these files need not exist. Each
        // dialog is cancelled, and only the place where it started is checked.
        snprintf(the_document().path, PATH_SIZE, "%s", c.avatar_path.c_str());
        set_last_picture_path(c.image_path.c_str());
        script.clear();
        script.paths = {""};
        c.command();
        ASSERT_EQ(script.starts.size(), 1u) << c.name;
        EXPECT_EQ(script.starts[0], c.start) << c.name;
    }
}

// Folders remembered from an earlier run: where an untitled avatar's
// dialogs start, avatars and pictures each in their own.
TEST_F(FileCommands, DialogsOfAnUntitledAvatarStartInTheFoldersLastUsed) {
    // The two folders differ, so a dialog that used the wrong one of them would show.
    remember_avatar_file("/home/ann/faces/old.pcx");
    remember_picture_file("/home/ann/pictures/sun.png");
    struct Case {
        const char *name;
        int (*command)(void);
        std::string start;
    } cases[] = {
        {"open", cmd_open, "/home/ann/faces/"},
        {"save as", cmd_save_as, "/home/ann/faces/"},
        {"load image", cmd_load_image, "/home/ann/pictures/"},
    };
    for (const Case &c : cases) {
        cmd_new();
        script.clear();
        script.paths = {""};
        c.command();
        ASSERT_EQ(script.starts.size(), 1u) << c.name;
        EXPECT_EQ(script.starts[0], c.start) << c.name;
    }
}

TEST_F(FileCommands, SaveAsAsksOnceAboutTheFileItWritesAndNoGoesBackToTheSelector) {
    std::string dir = scratch->path();
    // Three different texts, none of them an avatar, so a write to any of these files shows when
    // the bytes are compared.
    write_bytes((dir + "/face.bmp").c_str(), "a picture to keep");
    write_bytes((dir + "/face.pcx").c_str(), "an avatar to keep");
    write_bytes((dir + "/.hidden.pcx").c_str(), "a hidden file to keep");
    cmd_new();
    edit(1, 1, 21);
    // The question has to name the file that will be written, not the one typed. Typing face.bmp
    // asks about face.pcx although both exist, and ".hidden" counts as a name without extension,
    // so it becomes ".hidden.pcx".
    struct Case {
        std::string chosen;
        std::string asked_about; // "" when nothing is asked
    } cases[] = {
        {dir + "/face.bmp", "face.pcx"},
        {dir + "/face", "face.pcx"},
        {dir + "/.hidden.bmp", ".hidden.pcx"},
        {dir + "/.hidden.pcx", ".hidden.pcx"},
        // A hidden file's dot begins no extension.
        {dir + "/.hidden", ".hidden.pcx"},
    };
    for (const Case &c : cases) {
        script.clear();
        script.answers = {2}; // No
        // No brings the selector back, and the empty second path then cancels it.
        script.paths = {c.chosen, ""};
        cmd_save_as();
        ASSERT_EQ(script.second_lines.size(), 1u) << c.chosen;
        EXPECT_EQ(script.first_lines[0], c.asked_about);
        EXPECT_EQ(script.second_lines[0], "already exists.");
        // No: the selector again, proposing the file that was asked about.
        ASSERT_EQ(script.dialogs.size(), 2u) << c.chosen;
        EXPECT_EQ(script.starts[1], dir + "/" + c.asked_about);
        // No row saves anything, so the single edit before the loop keeps the document modified
        // through all of them.
        EXPECT_EQ(document_modified(), 1);
    }
    EXPECT_EQ(read_bytes((dir + "/face.pcx").c_str()), "an avatar to keep");
    EXPECT_EQ(read_bytes((dir + "/.hidden.pcx").c_str()), "a hidden file to keep");
    EXPECT_EQ(read_bytes((dir + "/face.bmp").c_str()), "a picture to keep");

    // Yes writes the avatar file; the picture the name was typed as stays.
    script.clear();
    script.answers = {1};
    script.paths = {dir + "/face.bmp"};
    cmd_save_as();
    EXPECT_EQ(script.second_lines.size(), 1u);
    EXPECT_EQ(document_modified(), 0);
    EXPECT_STREQ(the_document().path, (dir + "/face.pcx").c_str());
    EXPECT_EQ(read_bytes((dir + "/face.bmp").c_str()), "a picture to keep");
}

TEST_F(FileCommands, AFailedSaveKeepsPathAndTitleOnTheSameFile) {
    std::string dir = scratch->path();
    cmd_new();
    std::string odd = dir + "/face.dat";
    // save_avatar() takes the name as it is, while Save As would force ".pcx". Calling it directly
    // is how the test gets an avatar file with another extension to open.
    ASSERT_TRUE(save_avatar(the_document().avatar, game_palette(), odd.c_str()));
    script.answers = {UNSAVED_DISCARD};
    script.paths = {odd};
    cmd_open();
    ASSERT_STREQ(the_document().path, odd.c_str());
    edit(2, 2, 5);
    // Save writes "face.pcx", whose place is taken by a folder.
    ASSERT_EQ(mkdir((dir + "/face.pcx").c_str(), 0755), 0);
    script.clear();
    cmd_save();
    ASSERT_EQ(script.second_lines.size(), 1u);
    EXPECT_NE(script.second_lines[0].find("face.pcx"), std::string::npos);
    // The path may change to face.pcx only once that file is written. After the failure both path
    // and title must still name the file that was opened.
    EXPECT_STREQ(the_document().path, odd.c_str());
    EXPECT_EQ(window_title_text(), "*Zarvo Avatar Editor - " + odd);
}

TEST_F(FileCommands, AlertsNameTheFileSoItFitsAndSayWhy) {
    std::string dir = scratch->path();
    // Two long folder names make the path long while each name stays below the usual limit of 255
    // bytes. mkdir() makes one level at a time, so the outer folder comes first.
    std::string deep = dir + "/" + std::string(60, 'f') + "/" + std::string(70, 'g');
    ASSERT_EQ(mkdir((dir + "/" + std::string(60, 'f')).c_str(), 0755), 0);
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((deep + "/taken.pcx").c_str(), 0755), 0);
    // The first two reasons are the system's own messages for the error. For a folder in the
    // file's place the alert has a sentence of its own.
    struct Case {
        const char *name;
        std::string path; // chosen in Save As
        std::string reason;
        std::string shown_end;
    } cases[] = {
        {"missing folder", dir + "/no-such-folder/face.pcx", "No such file or directory",
         "/face.pcx"},
        {"a file where a folder should be", dir + "/plain.txt/face.pcx", "Not a directory",
         "/face.pcx"},
        {"a folder in the file's place, deep down", deep + "/taken.pcx",
         "It is a folder, not a file.", "/taken.pcx"},
    };
    // This must exist as a plain file before the loop, or the second row would fail for a missing
    // folder instead.
    write_bytes((dir + "/plain.txt").c_str(), "text");
    cmd_new();
    edit(1, 1, 2);
    for (const Case &c : cases) {
        script.clear();
        script.paths = {c.path, ""};
        cmd_save_as();
        ASSERT_GE(script.second_lines.size(), 1u) << c.name;
        EXPECT_NE(script.first_lines[0].find("Could not write"), std::string::npos) << c.name;
        EXPECT_EQ(script.third_lines[0], c.reason) << c.name;
        const std::string &shown = script.second_lines[0];
        // The limit is in pixels of the current font, so the width is measured and not the number
        // of characters.
        EXPECT_LE(text_length(font, shown.c_str()), ALERT_TEXT_WIDTH) << c.name << ": " << shown;
        // A shortened path keeps its beginning and the whole file name, and loses the middle to
        // "...".
        EXPECT_EQ(shown.compare(0, 5, dir.substr(0, 5)), 0) << "the folder's beginning " << shown;
        // Without this the subtraction below could wrap round, as sizes are unsigned, and substr()
        // would throw instead of reporting a failure.
        ASSERT_GE(shown.size(), c.shown_end.size());
        EXPECT_EQ(shown.substr(shown.size() - c.shown_end.size()), c.shown_end) << c.name;
        if (text_length(font, c.path.c_str()) > ALERT_TEXT_WIDTH) {
            EXPECT_NE(shown.find("..."), std::string::npos) << c.name << ": " << shown;
        }
        EXPECT_EQ(document_modified(), 1);
    }
}

TEST_F(FileCommands, FirstSaveOfAConvertedPictureAsksForAName) {
    std::string dir = scratch->path();
    std::string wide = dir + "/wide.pcx";
    // An avatar file is 256 x 58, as used further down. At 128 x 58 this one opens only by being
    // converted, so saving over it would replace the user's picture with something else.
    write_picture(wide, 128, 58);
    std::string before = read_bytes(wide.c_str());
    cmd_new();
    script.answers = {UNSAVED_DISCARD};
    script.paths = {wide};
    cmd_open();
    ASSERT_STREQ(the_document().path, wide.c_str());
    edit(0, 0, 9);

    // Cancelled: nothing is written.
    script.clear();
    script.paths = {""};
    cmd_save();
    ASSERT_EQ(script.second_lines.size(), 1u);
    EXPECT_NE(script.second_lines[0].find("converted"), std::string::npos);
    EXPECT_EQ(script.dialogs, std::vector<std::string>{"Save Avatar As"});
    // The dialog proposes the picture itself, so replacing it stays possible, but only as the
    // user's own choice.
    EXPECT_EQ(script.starts[0], wide);
    EXPECT_EQ(read_bytes(wide.c_str()), before);
    EXPECT_EQ(document_modified(), 1);

    // Saved under a new name; the next Save goes there without a question.
    script.clear();
    script.paths = {dir + "/mine.pcx"};
    cmd_save();
    EXPECT_STREQ(the_document().path, (dir + "/mine.pcx").c_str());
    EXPECT_EQ(document_modified(), 0);
    edit(0, 1, 9);
    script.clear();
    // The document now belongs to a file the editor wrote itself, so the question about conversion
    // must not come again.
    cmd_save();
    EXPECT_TRUE(script.dialogs.empty());
    EXPECT_TRUE(script.second_lines.empty());
    EXPECT_EQ(document_modified(), 0);
    EXPECT_EQ(read_bytes(wide.c_str()), before);

    // An avatar-sized file is saved over without a question.
    std::string proper = dir + "/proper.pcx";
    write_picture(proper, 256, 58);
    script.clear();
    script.paths = {proper};
    cmd_open();
    edit(0, 0, 3);
    // Open has recorded its own dialog, so the script is cleared to let the empty lists speak for
    // Save alone.
    script.clear();
    cmd_save();
    EXPECT_TRUE(script.dialogs.empty());
    EXPECT_EQ(document_modified(), 0);
}

// One file in two editors, and files changed by someone else meanwhile.
class SharedFile : public FileCommands {
  public:
    std::string file() const {
        return scratch->path() + "/face.pcx";
    }
    void write_face(int colour) {
        Avatar *a = create_blank_avatar();
        ASSERT_NE(a, nullptr);
        clear_to_color(a->frames[0], colour);
        ASSERT_TRUE(save_avatar(a, game_palette(), file().c_str()));
        destroy_avatar(a);
    }
};

TEST_F(SharedFile, SaveAsksBeforeReplacingAFileChangedSinceItWasOpenedOrSaved) {
    // One way in which the file can change behind the editor's back; the function gets the fixture
    // to find the file.
    struct Change {
        const char *what;
        std::function<void(SharedFile *)> make;
    };
    // Together the three changes show that size and modification time are not enough to notice a
    // change, and that a new time with the same bytes is enough to be asked.
    std::vector<Change> changes = {
        {"rewritten with other pixels", [](SharedFile *t) { t->write_face(9); }},
        {"the same size, time put back",
         [](SharedFile *t) {
             struct stat before;
             // The times have to be read before the write below changes them.
             ASSERT_EQ(stat(t->file().c_str(), &before), 0);
             std::string bytes = read_bytes(t->file().c_str());
             // Flipping the lowest bit gives a different value whatever the byte was, for example
             // 40 becomes 41 and 41 becomes 40, and the size stays the same.
             bytes[bytes.size() - 1] ^= 1; // one palette byte
             write_bytes(t->file().c_str(), bytes);
             // The first entry is the access time and the second the modification time, the order
             // utimensat() expects.
             struct timespec times[2] = {before.st_atim, before.st_mtim};
             utimensat(AT_FDCWD, t->file().c_str(), times, 0);
         }},
        {"only touched",
         [](SharedFile *t) {
             // Five seconds ahead, so the time differs from that of the write just before even
             // where the file system keeps whole seconds only.
             struct timespec times[2] = {{0, UTIME_NOW}, {time(nullptr) + 5, 0}};
             utimensat(AT_FDCWD, t->file().c_str(), times, 0);
         }},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        write_face(5);
        script.clear();
        // The order matters: the file is written, then opened so that the editor knows its state,
        // and only then changed by the other side.
        open_avatar_file(file().c_str());
        ASSERT_STREQ(the_document().path, file().c_str());
        edit(1, 1, 17);
        c.make(this);
        std::string theirs = read_bytes(file().c_str());

        script.answers = {2}; // No
        cmd_save();
        ASSERT_EQ(script.second_lines,
                  std::vector<std::string>{"changed on disk since it was opened or saved."});
        EXPECT_EQ(read_bytes(file().c_str()), theirs) << "No keeps their file";
        EXPECT_EQ(document_modified(), 1);

        script.answers = {1}; // Yes
        cmd_save();
        // The script is not cleared after No, so two lines mean one question for each of the two
        // saves.
        EXPECT_EQ(script.second_lines.size(), 2u);
        EXPECT_EQ(document_modified(), 0);
        // Saved now: the next Save replaces its own file without a word.
        edit(2, 2, 18);
        cmd_save();
        // Still two: the save has to take note of the file it has just written, or the editor
        // would take its own write for someone else's.
        EXPECT_EQ(script.second_lines.size(), 2u);
        Avatar *back = load_avatar(file().c_str(), nullptr);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(getpixel(back->frames[0], 2, 2), 18);
        destroy_avatar(back);
    }
}

TEST_F(SharedFile, AFileOpenInAnotherRunningEditorIsTold) {
    write_face(5);
    // Another editor's history names the file and holds its lock.
    std::string other = scratch->path() + "/state/zarvo-avatar-editor/editor-other";
    ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
    // A history for an unchanged document, with the path of the open file as its last line.
    std::string text = std::string("zarvo avatar history 2\nchain 0\ncurrent 0\nchanges 0\n") +
                       "modified 0\nfile none\n" + file();
    write_bytes((other + "/ae.state").c_str(), text);
    HeldLock held(other + "/ae.lock");
    ASSERT_TRUE(held.held());
    open_avatar_file(file().c_str());
    EXPECT_EQ(script.second_lines, std::vector<std::string>{"is open in another editor too."});
    ASSERT_STREQ(the_document().path, file().c_str()) << "and opened all the same";

    // Once that editor has ended, opening it says nothing.
    held.release();
    script.clear();
    open_avatar_file(file().c_str());
    EXPECT_TRUE(script.second_lines.empty());
}

// Names as the system takes them: every length it allows, every byte.
TEST_F(SharedFile, ALongCommandLinePathOpensAndSavesThatFileAndATooLongOneIsRefused) {
    // A path of about 3000 bytes: far past Allegro's 1024-byte names.
    std::string deep = scratch->path();
    // Each turn adds 201 bytes, so the path ends between 2900 and 3100 bytes, and each folder name
    // stays within the usual 255.
    while (deep.size() < 2900) {
        deep += "/" + std::string(200, 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    }
    // The file is then opened by its bare name, which makes the editor work out the long full path
    // from the working folder.
    ASSERT_EQ(chdir(deep.c_str()), 0);
    std::string path = deep + "/face.pcx";
    // An empty neighbour whose name starts with the same long path. It must still be empty after
    // the save.
    write_bytes((path + ".bak").c_str(), "");
    Avatar *a = create_blank_avatar();
    clear_to_color(a->frames[1], 12);
    ASSERT_TRUE(save_avatar(a, game_palette(), path.c_str()));
    destroy_avatar(a);

    open_named_avatar_file("face.pcx");
    ASSERT_EQ(std::string(the_document().path), path);
    EXPECT_EQ(pixel(1, 0, 0), 12);
    edit(4, 4, 33);
    cmd_save();
    // The message after << is built only when the check fails, so the index is not used on an
    // empty list.
    EXPECT_TRUE(script.second_lines.empty()) << script.second_lines[0];
    Avatar *back = load_avatar(path.c_str(), nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(getpixel(back->frames[0], 4, 4), 33);
    destroy_avatar(back);
    EXPECT_EQ(read_bytes((path + ".bak").c_str()), "") << "no other file is written";
    // Save As starts the selector at the file itself, not at its folder.
    script.clear();
    script.paths = {""};
    cmd_save_as();
    ASSERT_EQ(script.starts.size(), 1u);
    EXPECT_EQ(script.starts[0], path);

    // Longer than the system takes: refused with its reason, nothing opened.
    std::string too_long = deep + "/" + std::string(4096 - deep.size(), 'x');
    open_named_avatar_file(too_long.c_str());
    EXPECT_EQ(script.third_lines.back(), strerror(ENAMETOOLONG));
    EXPECT_EQ(std::string(the_document().path), path);
    // The working folder belongs to the whole process, so the test leaves the deep folder before
    // it ends.
    ASSERT_EQ(chdir(scratch->path().c_str()), 0);
}

TEST_F(SharedFile, ANameThatIsNotUtf8IsOpenedByItsBytesAndShownReadably) {
    // Latin-1 "façe.pcx", and beside it the name a converted lookup finds.
    std::string latin = scratch->path() + "/fa\xe7"
                                          "e.pcx";
    write_face(5);
    ASSERT_EQ(rename(file().c_str(), latin.c_str()), 0);
    // The second file has the UTF-8 form of the same name and colour 6 instead of 5, so one pixel
    // tells which of the two was opened.
    write_face(6);
    ASSERT_EQ(rename(file().c_str(), (scratch->path() + "/fa\xc3\xa7"
                                                        "e.pcx")
                                         .c_str()),
              0);

    open_named_avatar_file(latin.c_str());
    ASSERT_TRUE(script.second_lines.empty())
        << script.second_lines[0] << " " << script.third_lines[0];
    EXPECT_EQ(std::string(the_document().path), latin);
    EXPECT_EQ(pixel(0, 0, 0), 5) << "the file with those very bytes";
    // Only the title is changed for display: the byte that is not UTF-8 appears as the replacement
    // character U+FFFD, while the document's path keeps the original byte.
    EXPECT_EQ(window_title_text(), "Zarvo Avatar Editor - " + scratch->path() +
                                       "/fa\xEF\xBF\xBD"
                                       "e.pcx");
    edit(3, 3, 44);
    cmd_save();
    // Loaded by the original bytes again, to show that Save wrote to that file and not to one
    // named after the title.
    Avatar *back = load_avatar(latin.c_str(), nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(getpixel(back->frames[0], 3, 3), 44);
    destroy_avatar(back);
}

} // namespace
