// The help window's text: read anew at every call, bounded, never missing.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "tests/support/headless.h"
#include "ui/command_table.h"
#include "ui/help_commands.h"

namespace {

class HelpText : public ::testing::Test {
  protected:
    void SetUp() override {
        start_headless_allegro();
    }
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

    write_help("short");
    load_help_text();
    EXPECT_STREQ(help_text, "short") << "read again at every call";
}

TEST_F(HelpText, CutNeverEndsInsideACharacter) {
    // A two-byte character straddling the limit is left out whole.
    std::string text(HELP_TEXT_SIZE - 2, 'c');
    text += "\xc3\xa9tail";
    write_help(text);
    load_help_text();
    EXPECT_EQ(strlen(help_text), (size_t)HELP_TEXT_SIZE - 2);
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
            EXPECT_NE(shown.find(std::string("\n") + keys + "  "), std::string::npos) << keys;
        }
    }
    EXPECT_EQ(shown.back(), '\n');
}

TEST_F(HelpText, ManualPageSaysWhatTheEditorDoes) {
    std::string page = read_bytes(ZARVO_MANUAL_PAGE);
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find("\"zarvo-avatar-editor " ZARVO_VERSION "\""), std::string::npos);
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
    EXPECT_EQ(shown.find("The help file"), 0u);
    EXPECT_NE(shown.find("\nKEYS\n"), std::string::npos);
}

} // namespace
