// The help window's text: read anew at every call, bounded, never missing.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "tests/support/headless.h"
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
    std::string exact(4095, 'a');
    exact[0] = 'X';
    write_help(exact);
    load_help_text();
    EXPECT_EQ(std::string(help_text), exact);

    std::string longer(6000, 'b');
    write_help(longer);
    load_help_text();
    EXPECT_EQ(strlen(help_text), 4095u);
    EXPECT_EQ(help_text[4095], 0);

    write_help("short");
    load_help_text();
    EXPECT_STREQ(help_text, "short") << "read again at every call";
}

TEST_F(HelpText, CutNeverEndsInsideACharacter) {
    // A two-byte character straddling the limit is left out whole.
    std::string text(4094, 'c');
    text += "\xc3\xa9tail";
    write_help(text);
    load_help_text();
    EXPECT_EQ(strlen(help_text), 4094u);
}

TEST_F(HelpText, MissingFileSaysSoInOneLine) {
    load_help_text();
    std::string shown = help_text;
    EXPECT_NE(shown.find("avatar_editor.txt"), std::string::npos);
    EXPECT_NE(shown.find("could not be read"), std::string::npos);
    EXPECT_EQ(shown.find('\n'), std::string::npos);
}

TEST_F(HelpText, ShippedTextIsShownWholeAndNamesEveryKey) {
    scratch.copy_from_run_dir("avatar_editor.txt");
    std::string shipped = read_bytes("avatar_editor.txt");
    ASSERT_FALSE(shipped.empty());
    EXPECT_LE(shipped.size(), (size_t)HELP_TEXT_SIZE - 1) << "the help window would cut it";
    load_help_text();
    EXPECT_EQ(std::string(help_text), shipped);
    for (const char *needle :
         {"Ctrl+S", "Ctrl+O", "Ctrl+N", "F4", "X  Swap", "G  Show or hide the grid",
          "Shift while dragging", "Swap Colours, Grid", "every undone step", "palette",
          "File > New (F4)"})
        EXPECT_NE(shipped.find(needle), std::string::npos) << needle;
}

} // namespace
