// The help window's text: read anew at every call, bounded, never missing.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "screen/layout.h"
#include "tests/support/headless.h"
#include "ui/win95_theme.h"
#include "ui/command_table.h"
#include "ui/dialog_runner.h"
#include "ui/help_commands.h"

namespace {

// Checks the route from avatar_editor.txt to the help window. load_help_text reads the file into
// help_text, at most HELP_TEXT_SIZE - 1 bytes; compose_help_window_text makes help_window_text
// from the file and the keys of the command table in use, so the table is chosen first. The file
// goes by a relative name: tests write it to the current folder, and those about a missing file
// count on finding none there. One test reads the manual page instead.
class HelpText : public ::testing::Test {
  protected:
    void SetUp() override {
        start_headless_allegro();
    }
    // Binary mode keeps the byte count exact, which the tests at the size limit depend on. A
    // failed open ends only this function, not the test that called it.
    void write_help(const std::string &text) {
        FILE *f = fopen("avatar_editor.txt", "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    ScratchDir scratch;
};

TEST_F(HelpText, FileUpToTheLimitIsShownWholeAndLongerOnesAreCut) {
    const size_t limit = HELP_TEXT_SIZE - 1;
    std::string exact(limit, 'a');
    exact[0] = 'X';
    write_help(exact);
    load_help_text();
    EXPECT_EQ(std::string(help_text), exact);

    std::string longer(limit + 1905, 'b');
    write_help(longer);
    load_help_text();
    EXPECT_EQ(strlen(help_text), limit);
    EXPECT_EQ(help_text[limit], 0);

    // Five bytes over a buffer that was full: without a new ending zero after them, the earlier
    // b's would still show.
    write_help("short");
    load_help_text();
    EXPECT_STREQ(help_text, "short") << "read again at every call";
}

TEST_F(HelpText, CutNeverEndsInsideACharacter) {
    // A two-byte character straddling the limit is left out whole.
    std::string text(HELP_TEXT_SIZE - 2, 'c');
    // The character's two bytes fall at HELP_TEXT_SIZE - 2 and HELP_TEXT_SIZE - 1, and the last of
    // these is the ending zero's place. A cut by bytes alone would keep 0xc3 without 0xa9, so the
    // text has to stop one byte short of the limit.
    text += "\xc3\xa9tail";
    write_help(text);
    load_help_text();
    EXPECT_EQ(strlen(help_text), (size_t)HELP_TEXT_SIZE - 2);
}

// Lines of letters that reach the bottom of the font (descenders) over lines
// that reach its top (capitals): space between every two lines.
TEST_F(HelpText, LinesOfTheWindowDoNotTouch) {
    std::string text;
    for (int i = 0; i < 12; i++)
        text += "gjpqy gjpqy\nBDFHT BDFHT\n";
    write_help(text);
    compose_help_window_text();
    space_help_lines();
    DialogScreen dialogs;
    dialogs.open(scratch, nullptr);
    BITMAP *shown = render_dialog_to_bitmap(help_dialog);
    // Closed before the check, since a failing ASSERT_NE leaves the test at once.
    dialogs.close();
    ASSERT_NE(shown, nullptr);
    // Rows of the text field holding ink, and the longest run of them.
    const DIALOG &box = help_dialog[HELP_TEXT_OBJECT];
    // The dialog's positions are screen coordinates, while the bitmap starts at the dialog's own
    // corner, so x0 and y0 are subtracted for each pixel read.
    int x0 = help_dialog[0].x, y0 = help_dialog[0].y;
    int run = 0, longest = 0, runs = 0, others = 0;
    for (int y = box.y + 4; y < box.y + box.h - 4; y++) {
        bool ink = false;
        // The right half is not read: any colour there besides ink and white would count in
        // others.
        for (int x = box.x + 4; x < box.x + box.w / 2; x++) {
            int c = getpixel(shown, x - x0, y - y0);
            ink = ink || c == w95_theme.fg;
            others += c != w95_theme.fg && c != w95_theme.white;
        }
        // Counts a run at its first row, so it must come before run is updated. Rows of ink 0 1 1
        // 0 1 give runs 2 and longest 2.
        runs += ink && run == 0;
        run = ink ? run + 1 : 0;
        longest = run > longest ? run : longest;
    }
    destroy_bitmap(shown);
    // A blank picture would pass the check on longest with 0, so at least 20 runs must be found
    // for the 24 lines written.
    EXPECT_GE(runs, 20) << "the lines were not found";
    EXPECT_LE(longest, text_height(font)) << "two lines touch";
    EXPECT_EQ(others, 0) << "the space between the lines is not the field's white";
}

TEST_F(HelpText, MissingFileSaysSoInOneLine) {
    load_help_text();
    std::string shown = help_text;
    EXPECT_NE(shown.find("avatar_editor.txt"), std::string::npos);
    EXPECT_NE(shown.find("could not be read"), std::string::npos);
    EXPECT_EQ(shown.find('\n'), std::string::npos);
}

TEST_F(HelpText, ShippedTextIsShownWholeFollowedByEveryKeyAndMenu) {
    scratch.copy_from_run_dir("avatar_editor.txt");
    std::string shipped = read_bytes("avatar_editor.txt");
    ASSERT_FALSE(shipped.empty());
    EXPECT_LE(shipped.size(), (size_t)HELP_TEXT_SIZE - 1) << "the help window would cut it";
    use_command_table(&editor_commands);
    compose_help_window_text();
    std::string shown = help_window_text;
    EXPECT_EQ(shown.substr(0, shipped.size()), shipped);
    for (const char *needle :
         {"Ctrl+S", "Ctrl+O", "Ctrl+N", "F4", "X  Swap", "G  Show or hide the grid",
          "Shift while dragging",
          "Deselect, Swap Colours, Replace Colour (In This Face, In All Four Faces).",
          "every undone step", "palette",
          "View: Grid, Window Size (1\xC3\x97, 2\xC3\x97, 3\xC3\x97, 4\xC3\x97), Larger Window, "
          "Smaller Window, Onion Skin (Show Ghost, Normal, Happy, Pain, Upset, Automatic), "
          "Mirror Drawing, Tracing Picture..., Remove Tracing Picture.",
          "Ctrl+=  A larger window", "Ctrl+-  A smaller window", "File > New (F4)",
          "Ctrl+A  Select the whole face", "Ctrl+D  Let go of the selection",
          "Image: Mirror, Flip, Turn (Clockwise, Counter-Clockwise), Shift (Left, Right, Up, "
          "Down)."})
        EXPECT_NE(shown.find(needle), std::string::npos) << needle;
    // Every key of every command is named, with what it does.
    const CommandTable &table = editor_commands;
    for (int i = 0; i < table.count; i++) {
        char keys[128];
        command_key_text(table.rows[i], " or ", keys, sizeof(keys));
        if (keys[0]) {
            // The line break in front and the two spaces behind tie the match to a whole key
            // column: X is found only at the start of a line, not inside a word.
            EXPECT_NE(shown.find(std::string("\n") + keys + "  "), std::string::npos) << keys;
        }
    }
    EXPECT_EQ(shown.back(), '\n');
}

TEST_F(HelpText, ManualPageSaysWhatTheEditorDoes) {
    std::string page = read_bytes(ZARVO_MANUAL_PAGE);
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find("\"zarvo-avatar-editor " ZARVO_VERSION "\""), std::string::npos);
    EXPECT_EQ(page.find('@'), std::string::npos) << "a placeholder left unfilled";
    // Phrases are matched byte for byte, line breaks included: "see-through pixels\nincluded"
    // fails once the page is wrapped elsewhere.
    for (const char *needle :
         {"replaces the face being edited", "LBM or PNG picture", "see-through pixels\nincluded",
          "loses the three outermost columns on each side", "ask once what to do with"})
        EXPECT_NE(page.find(needle), std::string::npos) << needle;
    EXPECT_EQ(page.find("over the current face"), std::string::npos);
}

TEST_F(HelpText, KeysAreListedWhenTheHelpFileIsMissing) {
    use_command_table(&editor_commands);
    compose_help_window_text();
    std::string shown = help_window_text;
    // Position 0: the message takes the place of the file's text, and the key list still follows
    // it.
    EXPECT_EQ(shown.find("The help file"), 0u);
    EXPECT_NE(shown.find("\nKEYS\n"), std::string::npos);
}

} // namespace
