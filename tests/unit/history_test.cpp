// Undo and redo kept in files: which state each step brings back, how the
// counters and the modified mark move, the window title, and what happens
// when a history file cannot be written or read.
#include <allegro.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/session.h"
#include "document/avatar.h"
#include "document/history.h"
#include "document/window_title.h"
#include "tests/support/headless.h"
#include "tests/support/permissions.h"

namespace {

// Every pixel of the four frames.
struct State {
    std::vector<unsigned char> pixels;
    bool operator==(const State &o) const {
        return pixels == o.pixels;
    }
};

// Enough to tell the states of a test apart in a failure message.
void PrintTo(const State &s, std::ostream *os) {
    unsigned sum = 0, set = 0;
    for (size_t k = 0; k < s.pixels.size(); k++) {
        sum = sum * 31 + s.pixels[k];
        set += s.pixels[k] != 0;
    }
    *os << "{" << set << " pixels set, checksum " << sum << "}";
}

State document_state() {
    State s;
    for (int i = 0; i < FRAME_COUNT; i++)
        for (int y = 0; y < FRAME_H; y++)
            for (int x = 0; x < FRAME_W; x++)
                s.pixels.push_back((unsigned char)getpixel(session.avatar->frames[i], x, y));
    return s;
}

struct Counters {
    int undo_top, undo_count, redo_available, change_count, modified;
    bool operator==(const Counters &o) const {
        return undo_top == o.undo_top && undo_count == o.undo_count &&
               redo_available == o.redo_available && change_count == o.change_count &&
               modified == o.modified;
    }
};

void PrintTo(const Counters &c, std::ostream *os) {
    *os << "{top " << c.undo_top << ", count " << c.undo_count << ", redo " << c.redo_available
        << ", changes " << c.change_count << ", modified " << c.modified << "}";
}

Counters counters() {
    return {session.undo_top, session.undo_count, session.redo_available, session.change_count,
            session.modified};
}

bool exists(const char *path) {
    struct stat st;
    return stat(path, &st) == 0;
}

const char *const history_files[] = {"ae.undo0", "ae.undo1", "ae.undo2", "ae.undo3", "ae.undo4",
                                     "ae.undo5", "ae.undo6", "ae.undo7", "ae.redo"};

std::vector<std::string> history_file_bytes() {
    std::vector<std::string> all;
    for (const char *f : history_files)
        all.push_back(exists(f) ? read_bytes(f) : "<none>");
    return all;
}

// Writes an avatar with every pixel at value as if an earlier run had left it.
void leave_stale_file(const char *path, int value) {
    Avatar *a = create_blank_avatar();
    ASSERT_NE(a, nullptr);
    for (int i = 0; i < FRAME_COUNT; i++)
        clear_to_color(a->frames[i], value);
    ASSERT_TRUE(save_avatar(a, session.game_palette, path));
    destroy_avatar(a);
}

// Makes the working directory read-only, for root too.
class ReadOnlyWorkingDir {
  public:
    ReadOnlyWorkingDir() {
        chmod(".", 0555);
    }
    ~ReadOnlyWorkingDir() {
        chmod(".", 0755);
    }
    // Whether a new file really cannot be made here now.
    bool holds() const {
        int fd = open("probe", O_WRONLY | O_CREAT, 0644);
        if (fd < 0)
            return true;
        close(fd);
        unlink("probe");
        return false;
    }

  private:
    PermissionBitsHold hold_;
};

class History : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        open_blank_avatar();
    }
    // One edit the way the tools make it: the snapshot first, then the change.
    State edit() {
        before_change();
        edits++;
        putpixel(session.avatar->frames[edits % FRAME_COUNT], edits, edits, 1 + edits);
        return document_state();
    }
    // Open the way the Open command does: read with matching, clean history.
    void open_file(const char *path) {
        destroy_avatar(session.avatar);
        session.avatar = load_avatar(path, session.game_palette);
        ASSERT_NE(session.avatar, nullptr);
        strcpy(session.avatar_path, path);
        reset_editing_state();
        update_window_title();
    }
    // Save the way the Save command does.
    void save_file() {
        ASSERT_TRUE(save_avatar(session.avatar, session.game_palette, session.avatar_path));
        session.modified = 0;
        session.change_count = 0;
        update_window_title();
    }
    int edits = 0;
};

TEST_F(History, NineEditsGoBackEightSteps) {
    std::vector<State> states = {document_state()};
    for (int k = 0; k < 9; k++)
        states.push_back(edit());
    EXPECT_EQ(counters(), (Counters{1, 8, 0, 9, 1}));

    for (int k = 1; k <= 8; k++) {
        EXPECT_EQ(undo(), 1);
        ASSERT_EQ(document_state(), states[9 - k]) << "after undo " << k;
        EXPECT_EQ(session.undo_count, 8 - k);
        EXPECT_EQ(session.change_count, 9 - k);
    }
    Counters before = counters();
    EXPECT_EQ(undo_step(), 0);
    EXPECT_EQ(document_state(), states[1]) << "the state after the first edit stays";
    EXPECT_EQ(counters(), before);
    EXPECT_EQ(session.modified, 1);
}

TEST_F(History, RedoBringsBackOnlyTheLastUndo) {
    std::vector<State> states = {document_state()};
    for (int k = 0; k < 3; k++)
        states.push_back(edit());
    undo();
    undo();
    ASSERT_EQ(document_state(), states[1]);

    redo();
    EXPECT_EQ(document_state(), states[2]) << "the state the last undo replaced";
    EXPECT_EQ(counters(), (Counters{2, 2, 0, 2, 1}));
    redo();
    EXPECT_EQ(document_state(), states[2]) << "a second redo does nothing";
    EXPECT_EQ(counters(), (Counters{2, 2, 0, 2, 1}));

    // The state before the first undo is gone: undo walks back from here.
    undo();
    EXPECT_EQ(document_state(), states[1]);
    undo();
    EXPECT_EQ(document_state(), states[0]);
    EXPECT_EQ(session.undo_count, 0);
}

TEST_F(History, RedoAfterANewEditBecomesAnUndoStep) {
    State blank = document_state();
    State first = edit();
    undo();
    ASSERT_EQ(document_state(), blank);
    State second = edit();
    EXPECT_EQ(session.redo_available, 1) << "an edit leaves redo as it was";

    redo();
    EXPECT_EQ(document_state(), first);
    EXPECT_EQ(counters(), (Counters{2, 2, 0, 2, 1}));
    undo();
    EXPECT_EQ(document_state(), second);
    undo();
    EXPECT_EQ(document_state(), blank);
    EXPECT_EQ(counters(), (Counters{0, 0, 1, 0, 0}));
}

TEST_F(History, UndoPastASaveMarksTheDocumentAndRedoCleansIt) {
    edit();
    ASSERT_TRUE(save_avatar(session.avatar, session.game_palette, "face.pcx"));
    open_file("face.pcx");
    EXPECT_EQ(counters(), (Counters{0, 0, 0, 0, 0}));
    EXPECT_STREQ(window_title_text(), "Zarvo Avatar Editor - face.pcx");

    edit();
    EXPECT_STREQ(window_title_text(), "*Zarvo Avatar Editor - face.pcx");
    save_file();
    EXPECT_STREQ(window_title_text(), "Zarvo Avatar Editor - face.pcx");

    undo();
    EXPECT_EQ(session.modified, 1);
    EXPECT_EQ(session.change_count, -1);
    EXPECT_STREQ(window_title_text(), "*Zarvo Avatar Editor - face.pcx");
    redo();
    EXPECT_EQ(session.modified, 0);
    EXPECT_EQ(session.change_count, 0);
    EXPECT_STREQ(window_title_text(), "Zarvo Avatar Editor - face.pcx");
}

TEST_F(History, UndoingEveryEditOfANewDocumentMakesItCleanAgain) {
    EXPECT_STREQ(window_title_text(), "Zarvo Avatar Editor - Untitled");
    State blank = document_state();
    for (int k = 0; k < 3; k++)
        edit();
    EXPECT_STREQ(window_title_text(), "*Zarvo Avatar Editor - Untitled");
    for (int k = 0; k < 3; k++)
        undo();
    EXPECT_EQ(document_state(), blank);
    EXPECT_EQ(session.modified, 0);
    EXPECT_STREQ(window_title_text(), "Zarvo Avatar Editor - Untitled");
}

TEST_F(History, NewOrOpenForgetsTheHistory) {
    // Files from an earlier run or the previous document are never read.
    leave_stale_file("ae.undo7", 33);
    edit();
    edit();
    undo();
    ASSERT_EQ(session.redo_available, 1);
    session.selection_state = SEL_MADE;
    session.stroke_active = 1;

    reset_editing_state();
    EXPECT_EQ(counters(), (Counters{0, 0, 0, 0, 0}));
    EXPECT_EQ(session.selection_state, SEL_NONE);
    EXPECT_EQ(session.stroke_active, 0);
    State now = document_state();
    EXPECT_EQ(undo_step(), 0);
    EXPECT_EQ(redo_step(), 0);
    EXPECT_EQ(document_state(), now);
    EXPECT_EQ(counters(), (Counters{0, 0, 0, 0, 0}));
}

TEST_F(History, UndoAndRedoDropTheSelectionEvenWithNothingToDo) {
    for (int (*command)(void) : {undo, redo}) {
        session.selection_state = SEL_MADE;
        EXPECT_EQ(command(), 1);
        EXPECT_EQ(session.selection_state, SEL_NONE);
    }
    EXPECT_EQ(counters(), (Counters{0, 0, 0, 0, 0}));
}

TEST_F(History, UndoAndRedoWithoutADocumentDoNothing) {
    destroy_avatar(session.avatar);
    session.avatar = nullptr;
    session.undo_count = 3;
    session.redo_available = 1;
    Counters before = counters();
    EXPECT_EQ(undo(), 1);
    EXPECT_EQ(redo(), 1);
    EXPECT_EQ(session.avatar, nullptr);
    EXPECT_EQ(counters(), before);
}

TEST_F(History, ExitDeletesTheNineFilesWhereverTheyAre) {
    edit();
    edit();
    undo();
    write_bytes("ae.undo6", "left over");
    ASSERT_TRUE(exists("ae.undo0") && exists("ae.undo1") && exists("ae.redo"));
    ASSERT_FALSE(exists("ae.undo3"));

    delete_history_files();
    for (const char *f : history_files)
        EXPECT_FALSE(exists(f)) << f;
    EXPECT_TRUE(exists("zarvo.dat")) << "only history files go";
    delete_history_files();
}

TEST_F(History, ReadOnlyFolderLetsEditsGoOnAndRestoresNothingStale) {
    // Two steps on disk, then the folder turns read-only. Stale files stand
    // where the next snapshot and the redo state would have gone.
    State blank = document_state();
    State first = edit();
    State second = edit();
    leave_stale_file("ae.undo2", 77);
    leave_stale_file("ae.redo", 78);
    ReadOnlyWorkingDir read_only;
    if (!read_only.holds())
        GTEST_SKIP() << "the working directory cannot be made read-only here";

    State third = edit();
    EXPECT_EQ(counters(), (Counters{2, 2, 0, 3, 1})) << "the unwritten snapshot is not counted";
    EXPECT_STREQ(window_title_text(), "*Zarvo Avatar Editor - Untitled");

    undo();
    EXPECT_EQ(document_state(), first) << "back to the newest snapshot on disk";
    EXPECT_EQ(session.redo_available, 0) << "the redo file could not be written";
    Counters before = counters();
    redo();
    EXPECT_EQ(document_state(), first);
    EXPECT_EQ(counters(), before);
    undo();
    EXPECT_EQ(document_state(), blank);
    undo();
    EXPECT_EQ(document_state(), blank);
    EXPECT_EQ(session.undo_count, 0);
    EXPECT_EQ(session.change_count, 1) << "one edit could not be taken back";
    EXPECT_EQ(session.modified, 1);
}

TEST_F(History, UnreadableSnapshotLeavesDocumentAndHistoryWhole) {
    edit();
    edit();
    edit();
    undo();
    ASSERT_EQ(counters(), (Counters{2, 2, 1, 2, 1}));
    write_bytes("ae.undo1", "not an avatar");
    Avatar *open = session.avatar;
    State now = document_state();
    std::vector<std::string> files = history_file_bytes();

    EXPECT_EQ(undo_step(), 0);
    EXPECT_EQ(session.avatar, open);
    EXPECT_EQ(document_state(), now);
    EXPECT_EQ(counters(), (Counters{2, 2, 1, 2, 1}));
    EXPECT_TRUE(history_file_bytes() == files) << "a history file was written";
}

TEST_F(History, UnreadableRedoFileKeepsTheOldestSnapshot) {
    // Ring full; after an undo and a new edit the slot the redo would write
    // holds the oldest snapshot.
    std::vector<State> states = {document_state()};
    for (int k = 0; k < 9; k++)
        states.push_back(edit());
    undo();
    edit();
    ASSERT_EQ(session.undo_count, 8);
    ASSERT_EQ(session.redo_available, 1);
    write_bytes("ae.redo", "not an avatar");
    Counters before = counters();
    State now = document_state();
    std::vector<std::string> files = history_file_bytes();

    EXPECT_EQ(redo_step(), 0);
    EXPECT_EQ(document_state(), now);
    EXPECT_EQ(counters(), before);
    EXPECT_TRUE(history_file_bytes() == files) << "a history file was written";
    // All eight steps still lead back through the states written before.
    for (int k = 0; k < 8; k++)
        undo();
    EXPECT_EQ(document_state(), states[1]);
}

} // namespace
