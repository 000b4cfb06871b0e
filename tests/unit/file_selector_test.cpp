// The editor's file selector, driven by keys as Allegro's is: the folder's
// entries in Allegro's order and filter, a typed name confirmed with Enter
// (with the one extension added), Esc giving the start path back, a folder
// typed or chosen in the list opened in place, and ".." selecting the folder
// it came from.
#include <allegro.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "screen/layout.h"
#include "tests/support/headless.h"
#include "ui/dialog_pacing.h"
#include "ui/dialog_runner.h"
#include "ui/file_filters.h"
#include "ui/file_select.h"
#include "ui/file_selector.h"
#include "ui/path_field.h"

namespace {

TEST(FileNameOrder, NaturalOrderAsAllegrosSelector) {
    struct Case {
        const char *a, *b;
        int sign;
    };
    const Case cases[] = {
        {"face9.pcx", "face10.pcx", -1},
        {"Face.pcx", "face.pcx", 0},
        {"face.pcx", "face-1.pcx", -1},
        {"a", "ab", -1},
        {"b", "a", 1},
        {"face007", "face7", -1},
        {"../", "a/", -1},
        {"x2y10", "x2y9", 1},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        int got = file_name_order(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(SplitExtensions, AtSemicolonsCommasAndSpaces) {
    EXPECT_EQ(split_extensions("pcx;bmp, tga lbm"),
              (std::vector<std::string>{"pcx", "bmp", "tga", "lbm"}));
    EXPECT_TRUE(split_extensions("").empty());
    EXPECT_TRUE(split_extensions(NULL).empty());
}

void touch(const std::string &path) {
    std::ofstream(path) << "x";
}

class Selector : public ::testing::Test {
  protected:
    void SetUp() override {
        dialogs.open(scratch, type_next);
        picture = dialogs.picture;
        folder = scratch.path() + "/";
        filters = create_filter_list();
        add_filter(filters, "pcx", "PCX Files (*.pcx)", 1);
    }
    void TearDown() override {
        dialogs.close();
        free(filters);
        typed.clear();
        seen_paths.clear();
    }
    // Keys typed one at each wait of the selector; the path field as each
    // wait finds it.
    static void type_next(int) {
        seen_paths.push_back(shown_path ? shown_path : "");
        if (typed.empty())
            return;
        simulate_keypress(typed.front());
        typed.pop_front();
    }
    static void type(const std::string &text) {
        for (char c : text)
            typed.push_back(c);
    }
    const char *choose(const std::string &start) {
        const char *result = select_file_in_window(0, start.c_str(), "Select Avatar File", filters);
        EXPECT_TRUE(typed.empty()) << "the selector closed before every key was typed";
        return result;
    }

    static std::deque<int> typed;
    static std::vector<std::string> seen_paths;
    static const char *shown_path;
    ScratchDir scratch;
    DialogScreen dialogs;
    BITMAP *picture = nullptr;
    std::string folder;
    FileFilterList *filters = nullptr;
};
std::deque<int> Selector::typed;
std::vector<std::string> Selector::seen_paths;
const char *Selector::shown_path = nullptr;

enum {
    ENTER = (KEY_ENTER << 8) | 13,
    ESC = (KEY_ESC << 8) | 27,
    TAB = (KEY_TAB << 8) | 9,
    BACKSPACE = (KEY_BACKSPACE << 8) | 8,
    END = KEY_END << 8,
};

TEST_F(Selector, EntriesFoldersFirstInOrderFilesOfTheTypesHiddenOnesLeftOut) {
    for (const char *d : {"b", "a10", "a9", ".config"})
        ASSERT_EQ(mkdir((folder + d).c_str(), 0700), 0);
    for (const char *f : {"face10.PCX", "face9.pcx", "Face.bmp", ".secret.pcx", "notes"})
        touch(folder + f);
    EXPECT_EQ(selector_entries(folder.c_str(), {"pcx"}),
              (std::vector<std::string>{"../", ".config/", "a9/", "a10/", "b/", "face9.pcx",
                                        "face10.PCX"}));
    EXPECT_EQ(selector_entries(folder.c_str(), {}),
              (std::vector<std::string>{"../", ".config/", "a9/", "a10/", "b/", "Face.bmp",
                                        "face9.pcx", "face10.PCX", "notes", "zarvo.dat"}));
    EXPECT_EQ(selector_entries((folder + "missing/").c_str(), {}), std::vector<std::string>{});
}

TEST_F(Selector, ATypedNameIsConfirmedWithEnterAndGetsTheExtension) {
    type("planet");
    typed.push_back(ENTER);
    const char *chosen = choose(folder);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), folder + "planet.pcx");

    // With an extension of its own, the name stays as typed.
    type("planet.bmp");
    typed.push_back(ENTER);
    chosen = choose(folder);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), folder + "planet.bmp");

    // A hidden file's dot begins no extension.
    type(".planet");
    typed.push_back(ENTER);
    chosen = choose(folder);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), folder + ".planet.pcx");
}

TEST_F(Selector, EscGivesNothingAndKeepsTheStartPath) {
    type("other");
    typed.push_back(ESC);
    EXPECT_EQ(choose(folder + "face.pcx"), nullptr);
    // Opened without a start path, it shows the last one again.
    typed.push_back(ENTER);
    const char *chosen = select_file_in_window(0, NULL, "Select Avatar File", filters);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), folder + "face.pcx");
}

TEST_F(Selector, AFolderIsOpenedInPlaceAndDotDotSelectsTheOneLeft) {
    ASSERT_EQ(mkdir((folder + "faces").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder + "zoo").c_str(), 0700), 0);
    touch(folder + "faces/smile.pcx");
    // Enter on a typed folder opens it; a name typed then lands in it.
    type("faces");
    typed.push_back(ENTER);
    type("new.pcx");
    typed.push_back(ENTER);
    const char *chosen = choose(folder);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), folder + "faces/new.pcx");

    // In the list: Enter on "../" goes up with "faces/" selected, and Enter
    // opens that again.
    typed = {TAB, ENTER, ENTER, ESC};
    seen_paths.clear();
    // The selection's buffer is the path field's text while the selector runs.
    shown_path = chosen;
    EXPECT_EQ(choose(folder + "faces/"), nullptr);
    shown_path = nullptr;
    std::vector<std::string> expected = {folder + "faces/", folder, folder + "faces/"};
    std::vector<std::string> distinct;
    for (const std::string &p : seen_paths)
        if (distinct.empty() || distinct.back() != p)
            distinct.push_back(p);
    EXPECT_EQ(distinct, expected);
}

// The path the selector opens with is selected: typing replaces it, and a
// name typed alone lands in the folder the list shows; End or an arrow key
// keeps it for editing; Backspace empties it. A full path typed from the
// start of an empty word replaces the text, wherever the caret was.
TEST_F(Selector, TypingReplacesTheSelectedPathAndAFullPathReplacesTheFolder) {
    ASSERT_EQ(mkdir((folder + "other").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder + "home").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder + "home/pictures").c_str(), 0700), 0);
    const char *home = getenv("HOME");
    std::string saved_home = home ? home : "";
    setenv("HOME", (folder + "home").c_str(), 1);
    struct Case {
        const char *name;
        std::string start;
        std::vector<int> keys; // before the typed text
        std::string text;
        std::string chosen;
    };
    const std::string other = folder + "other/";
    const std::vector<Case> cases = {
        {"a name replaces the start file", folder + "face.pcx", {}, "rose", folder + "rose.pcx"},
        {"a name replaces the start folder", other, {}, "rose", other + "rose.pcx"},
        {"a folder and name land in the shown one", folder, {}, "other/rose", other + "rose.pcx"},
        {"End keeps the text", folder + "face", {END}, "2", folder + "face2.pcx"},
        {"Backspace empties it", folder + "face.pcx", {BACKSPACE}, "pcx", folder + "pcx.pcx"},
        {"a full path over the folder", folder, {END}, other + "rose", other + "rose.pcx"},
        {"a full path over a folder opened",
         folder,
         {END},
         "other\r" + other + "rose",
         other + "rose.pcx"},
        {"the home folder", other, {END}, "~/pictures/rose", folder + "home/pictures/rose.pcx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int k : c.keys)
            typed.push_back(k);
        for (char ch : c.text)
            typed.push_back(ch == '\r' ? (int)ENTER : ch);
        typed.push_back(ENTER);
        std::string start = c.start[0] == '/' ? c.start : folder + c.start;
        const char *chosen = choose(start);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(std::string(chosen), c.chosen);
        typed.clear();
    }
    if (home)
        setenv("HOME", saved_home.c_str(), 1);
    else
        unsetenv("HOME");
}

// Paths of every length the system takes: the library's own canonical form
// stops at 1024 bytes.
TEST_F(Selector, APathPastAThousandBytesIsShownAndChosenWhole) {
    std::string deep = folder + "deep";
    while (deep.size() < 3000) {
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
        deep += "/" + std::string(200, 'd');
    }
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    touch(deep + "/face.pcx");
    // Confirmed as it starts, and with a name typed in its folder.
    typed.push_back(ENTER);
    const char *chosen = choose(deep + "/face.pcx");
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), deep + "/face.pcx");
    type("rose");
    typed.push_back(ENTER);
    chosen = choose(deep + "/");
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), deep + "/rose.pcx");
}

TEST(CanonicalPath, MadeWholeAndPlain) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    const char *home = getenv("HOME");
    std::string saved_home = home ? home : "";
    setenv("HOME", "/home/ann", 1);
    std::string here = std::string(cwd) == "/" ? "/" : std::string(cwd) + "/";
    std::string long_name(3000, 'n');
    struct Case {
        std::string path, canonical;
    };
    const Case cases[] = {
        {"/faces/face.pcx", "/faces/face.pcx"},
        {"/faces//old///face.pcx", "/faces/old/face.pcx"},
        {"/faces/./face.pcx", "/faces/face.pcx"},
        {"/faces/old/../face.pcx", "/faces/face.pcx"},
        {"/faces/a/b/../../face.pcx", "/faces/face.pcx"},
        {"/../face.pcx", "/face.pcx"},
        {"/faces/", "/faces/"},
        {"face.pcx", here + "face.pcx"},
        {"./faces/face.pcx", here + "faces/face.pcx"},
        {"~", "/home/ann"},
        {"~/face.pcx", "/home/ann/face.pcx"},
        {"/faces/" + long_name + "/../face.pcx", "/faces/face.pcx"},
        {"/faces/" + long_name, "/faces/" + long_name},
    };
    for (const Case &c : cases)
        EXPECT_EQ(canonical_path(c.path.c_str()), c.canonical) << c.path.substr(0, 60);
    if (home)
        setenv("HOME", saved_home.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST(TypedPathRestart, AFullPathBegunAtAnEmptyWord) {
    struct Case {
        const char *text;
        int drive_letters;
        int start; // -1: the text stays
    };
    const Case cases[] = {
        {"/home/ann//", 0, 10},
        {"/home/ann/~", 0, 10},
        {"/", 0, -1},
        {"~", 0, -1},
        {"//", 0, 1},
        {"/home/ann/face~", 0, -1},
        {"/home/ann/fa/", 0, -1},
        {"C:\\faces\\D:\\", 1, 9},
        {"C:\\faces\\d:/", 1, 9},
        {"C:\\faces/D:\\", 1, 9},
        {"D:\\", 1, -1},
        {"C:\\faces\\\\\\", 1, 9},
        {"C:\\\\", 1, -1},
        {"C:\\\\\\", 1, 3},
        {"C:\\faces\\XD:\\", 1, -1},
        {"C:\\faces\\~", 1, -1},
        {"C:\\faces\\/", 1, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(typed_path_restart(c.text, (int)strlen(c.text), c.drive_letters), c.start)
            << c.text;
    // A word after the caret: the path typed lies inside the text.
    EXPECT_EQ(typed_path_restart("/home//ann", 7, 0), -1);
    EXPECT_EQ(typed_path_restart("/home///ann", 7, 0), 6);
}

} // namespace
