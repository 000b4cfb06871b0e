// The editor's file selector, driven by keys as Allegro's is: the folder's
// entries in Allegro's order and filter, a typed name confirmed with Enter
// (with the one extension added), Esc giving the start path back, a folder
// typed or chosen in the list opened in place, and ".." selecting the folder
// it came from.
#include <allegro.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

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

enum { ENTER = (KEY_ENTER << 8) | 13, ESC = (KEY_ESC << 8) | 27, TAB = (KEY_TAB << 8) | 9 };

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

} // namespace
