// Undo and redo kept in files: which state each step brings back, how the
// counters and the modified mark move, the window title, and what happens
// when a history file cannot be written or read.
#include <allegro.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "document/document.h"
#include "screen/view.h"
#include "document/avatar.h"
#include "document/history.h"
#include "editing/editing_setup.h"
#include "editing/editing_state.h"
#include "editing/selection.h"
#include "editing/stroke.h"
#include "document/history_recovery.h"
#include "document/window_title.h"
#include "ui/file_commands.h"
#include "ui/history_commands.h"
#include "ui/prompts.h"
#include "tests/support/headless.h"
#include "tests/support/held_lock.h"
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
                s.pixels.push_back((unsigned char)getpixel(the_document().avatar->frames[i], x, y));
    return s;
}

struct Counters {
    int undo_count, redo_available, change_count, modified;
    bool operator==(const Counters &o) const {
        return undo_count == o.undo_count && redo_available == o.redo_available &&
               change_count == o.change_count && modified == o.modified;
    }
};

void PrintTo(const Counters &c, std::ostream *os) {
    *os << "{undo " << c.undo_count << ", redo " << c.redo_available << ", changes "
        << c.change_count << ", modified " << c.modified << "}";
}

Counters counters() {
    return {undo_steps(), redo_steps(), unsaved_change_count(), document_modified()};
}

bool exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string in_history(const std::string &name) {
    return std::string(history_folder()) + "/" + name;
}

// First lines of the alerts the commands showed.
std::vector<std::string> alerts_shown;

// Second lines of the alerts, and the buttons chosen for the next ones (1 when
// none is left).
std::vector<std::string> second_lines;
std::vector<int> answers;

int record_alert(const char *s1, const char *s2, const char *, const char *, const char *, int,
                 int) {
    alerts_shown.push_back(s1 ? s1 : "");
    second_lines.push_back(s2 ? s2 : "");
    if (answers.empty())
        return 1;
    int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

// The history's problems told so far or waiting to be told, first lines only.
std::vector<std::string> notices() {
    std::vector<std::string> told = alerts_shown;
    alerts_shown.clear();
    HistoryNotice n;
    while (take_history_notice(&n))
        told.push_back(n.what);
    return told;
}

// Writes an avatar with every pixel at value as if an earlier run had left it.
void leave_file(const std::string &path, int value) {
    Avatar *a = create_blank_avatar();
    ASSERT_NE(a, nullptr);
    for (int i = 0; i < FRAME_COUNT; i++)
        clear_to_color(a->frames[i], value);
    ASSERT_TRUE(save_avatar(a, game_palette(), path.c_str()));
    destroy_avatar(a);
}

// Makes a folder read-only, for root too.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const std::string &path) : path_(path) {
        chmod(path_.c_str(), 0555);
    }
    ~ReadOnlyFolder() {
        chmod(path_.c_str(), 0755);
    }
    // Whether a new file really cannot be made there now.
    bool holds() const {
        std::string probe = path_ + "/probe";
        int fd = open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0)
            return true;
        close(fd);
        unlink(probe.c_str());
        return false;
    }

  private:
    std::string path_;
    PermissionBitsHold hold_;
};

class History : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        open_blank_avatar();
        saved_hooks = prompt_hooks;
        prompt_hooks.alert = record_alert;
        alerts_shown.clear();
        second_lines.clear();
        answers.clear();
    }
    void TearDown() override {
        prompt_hooks = saved_hooks;
        EditorFixture::TearDown();
    }
    PromptHooks saved_hooks;
    // One edit the way the tools make it on the current frame: the snapshot
    // first, then the change.
    State edit() {
        before_change();
        edits++;
        putpixel(the_document().avatar->frames[current_face()], edits % FRAME_W, edits / FRAME_W,
                 1 + edits % 200);
        return document_state();
    }
    // Open the way the Open command does: read with matching, clean history.
    void open_file(const char *path) {
        destroy_avatar(the_document().avatar);
        the_document().avatar = load_avatar(path, game_palette());
        ASSERT_NE(the_document().avatar, nullptr);
        strcpy(the_document().path, path);
        reset_editing_state();
        update_window_title();
    }
    // Save the way the Save command does.
    void save_file() {
        ASSERT_TRUE(save_avatar(the_document().avatar, game_palette(), the_document().path));
        mark_document_saved();
        update_window_title();
    }
    int edits = 0;
};

TEST_F(History, OneEditPastTheLimitGoesBackAHundredSteps) {
    const int n = UNDO_STEPS;
    ASSERT_GE(n, 100);
    std::vector<State> states = {document_state()};
    for (int k = 0; k < n + 1; k++)
        states.push_back(edit());
    EXPECT_EQ(counters(), (Counters{n, 0, n + 1, 1}));

    for (int k = 1; k <= n; k++) {
        EXPECT_EQ(undo(), 1);
        ASSERT_EQ(document_state(), states[n + 1 - k]) << "after undo " << k;
        EXPECT_EQ(undo_steps(), n - k);
        EXPECT_EQ(unsaved_change_count(), n + 1 - k);
    }
    Counters before = counters();
    EXPECT_EQ(undo_step(), 0);
    EXPECT_EQ(document_state(), states[1]) << "the state after the first edit stays";
    EXPECT_EQ(counters(), before);
    EXPECT_EQ(document_modified(), 1);
}

TEST_F(History, EveryUndoneStepIsRedoneInOrderUntilTheNextChange) {
    std::vector<State> states = {document_state()};
    for (int k = 0; k < 10; k++)
        states.push_back(edit());
    for (int k = 1; k <= 8; k++)
        undo();
    ASSERT_EQ(document_state(), states[2]);
    EXPECT_EQ(counters(), (Counters{2, 8, 2, 1}));

    for (int k = 3; k <= 10; k++) {
        redo();
        ASSERT_EQ(document_state(), states[k]) << "redo " << k - 2;
        EXPECT_EQ(redo_steps(), 10 - k);
    }
    Counters before = counters();
    EXPECT_EQ(redo_step(), 0);
    EXPECT_EQ(counters(), before);

    // Back three steps; a new change ends the way forward.
    for (int k = 0; k < 3; k++)
        undo();
    ASSERT_EQ(document_state(), states[7]);
    State changed = edit();
    EXPECT_EQ(counters(), (Counters{8, 0, 8, 1}));
    EXPECT_EQ(redo_step(), 0);
    EXPECT_EQ(document_state(), changed);
    // Undo walks back through the change and the states before it.
    for (int k = 7; k >= 2; k--) {
        undo();
        ASSERT_EQ(document_state(), states[k]);
    }
    EXPECT_EQ(undo_steps(), 2);
    // ... and redo walks forward again to the change.
    for (int k = 0; k < 6; k++)
        redo();
    EXPECT_EQ(document_state(), changed);
}

TEST_F(History, UndoAndRedoShowTheFaceThatChanged) {
    State blank = document_state();
    set_current_face(2);
    State on_pain = edit();
    set_current_face(3);
    edit();
    set_current_face(0);

    undo();
    EXPECT_EQ(current_face(), 3) << "the step changed only Upset";
    undo();
    EXPECT_EQ(document_state(), blank);
    EXPECT_EQ(current_face(), 2) << "the step changed only Pain";
    set_current_face(1);
    redo();
    EXPECT_EQ(document_state(), on_pain);
    EXPECT_EQ(current_face(), 2);

    // A step that changes two faces leaves the face shown as it is.
    before_change();
    putpixel(the_document().avatar->frames[0], 1, 1, 9);
    putpixel(the_document().avatar->frames[1], 1, 1, 9);
    set_current_face(3);
    undo();
    EXPECT_EQ(current_face(), 3);
    // So does one that changes nothing.
    before_change();
    undo();
    EXPECT_EQ(current_face(), 3);
}

TEST_F(History, UndoPastASaveMarksTheDocumentAndRedoCleansIt) {
    edit();
    ASSERT_TRUE(save_avatar(the_document().avatar, game_palette(), "face.pcx"));
    open_file("face.pcx");
    EXPECT_EQ(counters(), (Counters{0, 0, 0, 0}));
    EXPECT_STREQ(window_title_text(), "Zarvo Avatar Editor - face.pcx");

    edit();
    EXPECT_STREQ(window_title_text(), "*Zarvo Avatar Editor - face.pcx");
    save_file();
    EXPECT_STREQ(window_title_text(), "Zarvo Avatar Editor - face.pcx");

    undo();
    EXPECT_EQ(document_modified(), 1);
    EXPECT_EQ(unsaved_change_count(), -1);
    EXPECT_STREQ(window_title_text(), "*Zarvo Avatar Editor - face.pcx");
    redo();
    EXPECT_EQ(document_modified(), 0);
    EXPECT_EQ(unsaved_change_count(), 0);
    EXPECT_STREQ(window_title_text(), "Zarvo Avatar Editor - face.pcx");
}

// A change made after undoing past the save cuts the saved state off: no
// number of undo or redo steps comes back to it, so the document stays
// unsaved however it is stepped through.
TEST_F(History, AChangeAfterUndoingPastASaveNeverCountsAsSaved) {
    ASSERT_TRUE(save_avatar(the_document().avatar, game_palette(), "face.pcx"));
    open_file("face.pcx");
    edit();
    edit();
    save_file();
    undo();
    undo();
    edit(); // the saved state was the redo step this drops
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        EXPECT_EQ(document_modified(), 1);
        while (undo_steps() > 0) {
            undo();
            EXPECT_EQ(document_modified(), 1) << "undo steps left " << undo_steps();
        }
        while (redo_steps() > 0) {
            redo();
            EXPECT_EQ(document_modified(), 1) << "redo steps left " << redo_steps();
        }
        EXPECT_STREQ(window_title_text(), "*Zarvo Avatar Editor - face.pcx");
        edit();
    }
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
    EXPECT_EQ(document_modified(), 0);
    EXPECT_STREQ(window_title_text(), "Zarvo Avatar Editor - Untitled");
}

TEST_F(History, NewOrOpenForgetsTheHistory) {
    edit();
    edit();
    undo();
    ASSERT_EQ(redo_steps(), 1);
    select_all();
    ASSERT_EQ(selection().state, SEL_MADE);
    begin_stroke();

    reset_editing_state();
    EXPECT_EQ(counters(), (Counters{0, 0, 0, 0}));
    EXPECT_EQ(selection().state, SEL_NONE);
    EXPECT_EQ(stroke_under_way(), 0);
    State now = document_state();
    EXPECT_EQ(undo_step(), 0);
    EXPECT_EQ(redo_step(), 0);
    EXPECT_EQ(document_state(), now);
    EXPECT_EQ(counters(), (Counters{0, 0, 0, 0}));
}

TEST_F(History, UndoAndRedoDropTheSelectionEvenWithNothingToDo) {
    for (int (*command)(void) : {undo, redo}) {
        select_all();
        ASSERT_EQ(selection().state, SEL_MADE);
        EXPECT_EQ(command(), 1);
        EXPECT_EQ(selection().state, SEL_NONE);
    }
    EXPECT_EQ(counters(), (Counters{0, 0, 0, 0}));
}

TEST_F(History, UndoAndRedoWithoutADocumentDoNothing) {
    edit();
    edit();
    undo();
    destroy_avatar(the_document().avatar);
    the_document().avatar = nullptr;
    Counters before = counters();
    EXPECT_EQ(undo(), 1);
    EXPECT_EQ(redo(), 1);
    EXPECT_EQ(the_document().avatar, nullptr);
    EXPECT_EQ(counters(), before);
}

TEST_F(History, HistoryLivesInAFolderOfItsOwnThatExitDeletes) {
    std::string own = history_folder();
    std::string app = scratch->path() + "/state/zarvo-avatar-editor/";
    ASSERT_EQ(own.compare(0, app.size(), app), 0) << own;
    // Another editor's folder beside it, and a file in the working folder
    // under a history file's name.
    std::string other = app + "editor-other";
    ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
    leave_file(other + "/ae.undo0", 5);
    leave_file("ae.undo0", 6);
    edit();
    edit();
    undo();
    EXPECT_TRUE(exists(in_history("ae.undo0")) && exists(in_history("ae.undo1")));

    delete_history_files();
    EXPECT_FALSE(exists(own)) << "the own folder is gone";
    EXPECT_TRUE(exists(other + "/ae.undo0")) << "another editor's history stays";
    EXPECT_TRUE(exists("ae.undo0")) << "the working folder is not touched";
    EXPECT_TRUE(exists("zarvo.dat"));
    delete_history_files();
}

TEST_F(History, ReadOnlyWorkingFolderKeepsUndoAndRedoWhole) {
    ReadOnlyFolder read_only(".");
    if (!read_only.holds())
        GTEST_SKIP() << "the working folder cannot be made read-only here";
    State blank = document_state();
    State first = edit();
    State second = edit();
    undo();
    EXPECT_EQ(document_state(), first);
    undo();
    EXPECT_EQ(document_state(), blank);
    redo();
    redo();
    EXPECT_EQ(document_state(), second);
    EXPECT_EQ(notices(), std::vector<std::string>{});
}

TEST_F(History, UnwritableHistoryIsToldOnceAndUndoKeepsThePictureOnScreen) {
    State blank = document_state();
    State first = edit();
    State second = edit();
    {
        ReadOnlyFolder read_only(history_folder());
        if (!read_only.holds())
            GTEST_SKIP() << "the history folder cannot be made read-only here";
        State third = edit();
        State fourth = edit();
        EXPECT_EQ(counters(), (Counters{2, 0, 4, 1})) << "the unwritten steps are not counted";
        EXPECT_EQ(notices(), std::vector<std::string>{"Could not write the undo history:"})
            << "told once, not at every edit";

        // The picture on screen cannot be kept for Redo: Undo refuses.
        EXPECT_EQ(undo(), 1);
        EXPECT_EQ(document_state(), fourth) << "the newest picture is not thrown away";
        EXPECT_EQ(counters(), (Counters{2, 0, 4, 1}));
        EXPECT_EQ(notices(), std::vector<std::string>{"Could not keep the picture on screen:"});
    }
    // With the folder writable again the steps that were kept come back.
    State fourth = document_state();
    undo();
    EXPECT_EQ(document_state(), first) << "back to the newest step kept";
    undo();
    EXPECT_EQ(document_state(), blank);
    redo();
    redo();
    EXPECT_EQ(document_state(), fourth);
    EXPECT_EQ(notices(), std::vector<std::string>{});
    (void)second;
}

TEST_F(History, UnreadableSnapshotIsDroppedAndUndoGoesOnToTheOlderOne) {
    std::vector<State> states = {document_state()};
    for (int k = 0; k < 4; k++)
        states.push_back(edit());
    undo();
    ASSERT_EQ(document_state(), states[3]);
    write_bytes(undo_slot_file(history_slot_at(-1)), "not an avatar");

    EXPECT_EQ(undo_step(), 0);
    EXPECT_EQ(document_state(), states[3]) << "the picture on screen stays";
    EXPECT_EQ(counters(), (Counters{2, 1, 3, 1})) << "the unreadable step is gone";
    EXPECT_EQ(notices(), std::vector<std::string>{"A step of the undo history could not be read."});

    EXPECT_EQ(undo_step(), 1);
    EXPECT_EQ(document_state(), states[1]) << "on to the step before it";
    EXPECT_EQ(undo_step(), 1);
    EXPECT_EQ(document_state(), states[0]);
    EXPECT_EQ(undo_step(), 0);
    // Forward again: over the dropped step, to the newest state.
    redo();
    EXPECT_EQ(document_state(), states[1]);
    redo();
    EXPECT_EQ(document_state(), states[3]);
    redo();
    EXPECT_EQ(document_state(), states[4]);
    EXPECT_EQ(redo_steps(), 0);
}

TEST_F(History, UnreadableRedoStepIsDroppedAndRedoIsOfferedOnlyWhileItWorks) {
    std::vector<State> states = {document_state()};
    for (int k = 0; k < 3; k++)
        states.push_back(edit());
    for (int k = 0; k < 3; k++)
        undo();
    ASSERT_EQ(redo_steps(), 3);
    write_bytes(undo_slot_file(history_slot_at(1)), "not an avatar");
    unlink(undo_slot_file(history_slot_at(2)));

    EXPECT_EQ(redo_step(), 0);
    EXPECT_EQ(redo_steps(), 2);
    EXPECT_EQ(notices().size(), 1u);
    EXPECT_EQ(redo_step(), 0);
    EXPECT_EQ(redo_steps(), 1);
    EXPECT_EQ(notices().size(), 0u) << "told once";
    EXPECT_EQ(redo_step(), 1);
    EXPECT_EQ(document_state(), states[3]);
    EXPECT_EQ(redo_steps(), 0);
    undo();
    EXPECT_EQ(document_state(), states[0]);
}

// A small file system of its own under the history, mounted for the test.
class SmallDisk {
  public:
    SmallDisk(const std::string &at, const char *size) : at_(at) {
        // A folder of the user's own, as the history's checks ask.
        std::string options = std::string("mode=0700,size=") + size;
        mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const {
        return mounted_;
    }

  private:
    std::string at_;
    bool mounted_;
};

// Every pixel differs from its neighbours: as large a snapshot as they get.
void fill_busy(int seed) {
    for (int i = 0; i < FRAME_COUNT; i++)
        for (int y = 0; y < FRAME_H; y++)
            for (int x = 0; x < FRAME_W; x++)
                putpixel(the_document().avatar->frames[i], x, y,
                         (x * 7 + y * 13 + i * 31 + seed) & 255);
}

TEST_F(History, FullDiskIsToldAndUndoNeverLosesTheNewestPicture) {
    // Room for a few busy snapshots (about 16 KB each), not for eight.
    delete_history_files();
    std::string app = scratch->path() + "/state/zarvo-avatar-editor";
    SmallDisk disk(app, "48k");
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    ASSERT_TRUE(open_history());
    std::vector<State> states = {document_state()};
    for (int k = 0; k < 6; k++) {
        before_change();
        fill_busy(k);
        states.push_back(document_state());
    }
    std::vector<std::string> told = notices();
    ASSERT_EQ(told, std::vector<std::string>{"Could not write the undo history:"});
    int kept = undo_steps();
    ASSERT_GT(kept, 0);
    ASSERT_LT(kept, 6);

    // Each undo either goes back to a kept step or, with no room for the
    // picture on screen, changes nothing: the newest picture is never lost.
    State newest = document_state();
    for (int k = 0; k < 8; k++) {
        State before = document_state();
        if (undo_step()) {
            EXPECT_FALSE(document_state() == before);
        } else {
            EXPECT_EQ(document_state(), before);
        }
    }
    while (redo_step()) {
    }
    EXPECT_EQ(document_state(), newest);
}

TEST_F(History, FileSizeLimitFailsTheSnapshotWithoutEndingTheEditor) {
    // As start-up does: the limit makes a write fail instead of a signal.
    struct sigaction old_action;
    sigaction(SIGXFSZ, nullptr, &old_action);
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit old_limit;
    getrlimit(RLIMIT_FSIZE, &old_limit);
    struct rlimit limit = old_limit;
    limit.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

    State blank = document_state();
    before_change(); // a blank avatar fits under the limit
    fill_busy(1);
    State busy = document_state();
    ASSERT_FALSE(busy == blank);
    before_change(); // a busy one does not
    putpixel(the_document().avatar->frames[0], 0, 0, 3);
    State newest = document_state();

    setrlimit(RLIMIT_FSIZE, &old_limit);
    sigaction(SIGXFSZ, &old_action, nullptr);
    std::vector<HistoryNotice> told;
    HistoryNotice n;
    while (take_history_notice(&n))
        told.push_back(n);
    std::string all;
    for (const HistoryNotice &t : told)
        all += std::string(" \"") + t.what + " " + t.reason + "\"";
    ASSERT_EQ(told.size(), 1u) << "told:" << all;
    EXPECT_STREQ(told[0].what, "Could not write the undo history:");
    EXPECT_STREQ(told[0].reason, strerror(EFBIG));
    EXPECT_EQ(undo_steps(), 1);
    // The busy picture, whose snapshot failed, is no step of its own.
    undo();
    EXPECT_EQ(document_state(), blank);
    redo();
    EXPECT_EQ(document_state(), newest);
}

// Histories left by other editors: the folder of one that still runs (its
// lock held) and of ones that ended, as a kill leaves them.
class Recovery : public History {
  protected:
    void SetUp() override {
        History::SetUp();
        destroy_avatar(the_document().avatar);
        the_document().avatar = nullptr;
    }
    std::string app() const {
        return scratch->path() + "/state/zarvo-avatar-editor/";
    }
    // A history as an editor leaves it: its lock file, slots 3 (older, all
    // pixels at value - 1) and 5 (newest, at value) and the state file.
    std::string leave_history(const char *name, int value, int modified, const char *path) {
        std::string folder = app() + name;
        mkdir(folder.c_str(), 0700);
        write_bytes((folder + "/ae.lock").c_str(), "");
        leave_file(folder + "/ae.undo3", value - 1);
        leave_file(folder + "/ae.undo5", value);
        RecoveryState state = {};
        state.chain[0] = 3;
        state.chain[1] = 5;
        state.length = 2;
        state.current = 1;
        state.change_count = 2;
        state.modified = modified;
        snprintf(state.path, sizeof(state.path), "%s", path);
        write_bytes((folder + "/ae.state").c_str(), recovery_state_text(state));
        return folder;
    }
    int shown_value() {
        return the_document().avatar ? getpixel(the_document().avatar->frames[2], 5, 5) : -1;
    }
};

TEST_F(Recovery, LeftChangesAreOfferedAndYesOpensThemWithTheirUndoSteps) {
    std::string running = leave_history("editor-running", 40, 1, "/faces/running.pcx");
    HeldLock held(running + "/ae.lock");
    ASSERT_TRUE(held.held());
    std::string saved = leave_history("editor-a-saved", 41, 0, "/faces/saved.pcx");
    std::string left = leave_history("editor-left", 42, 1, "/faces/fred.pcx");

    answers = {1}; // Yes
    offer_history_recovery();
    EXPECT_EQ(alerts_shown, std::vector<std::string>{"An editor that ended without closing"});
    EXPECT_EQ(second_lines, std::vector<std::string>{"left unsaved changes to fred.pcx."});
    ASSERT_NE(the_document().avatar, nullptr);
    EXPECT_EQ(shown_value(), 42);
    EXPECT_STREQ(the_document().path, "/faces/fred.pcx");
    EXPECT_EQ(document_modified(), 1);
    EXPECT_STREQ(window_title_text(), "*Zarvo Avatar Editor - /faces/fred.pcx");
    EXPECT_FALSE(exists(left)) << "the recovered history now lives in this editor's own";
    EXPECT_FALSE(exists(saved)) << "nothing unsaved: deleted without asking";
    EXPECT_TRUE(exists(running + "/ae.undo5")) << "a running editor's history is never touched";

    // Its undo step came along, and undoing it leaves the document clean
    // only where the dead editor's count says so.
    EXPECT_EQ(undo_steps(), 1);
    EXPECT_EQ(undo_step(), 1);
    EXPECT_EQ(shown_value(), 41);
    EXPECT_EQ(document_modified(), 1);
    EXPECT_EQ(redo_step(), 1);
    EXPECT_EQ(shown_value(), 42);
}

TEST_F(Recovery, NoDeletesTheLeftHistoryAndAskingGoesOnToTheNext) {
    std::string first = leave_history("editor-first", 42, 1, "");
    std::string second = leave_history("editor-second", 43, 1, "/faces/ann.pcx");
    answers = {2, 2}; // No, No
    offer_history_recovery();
    EXPECT_EQ(alerts_shown.size(), 2u);
    EXPECT_EQ(the_document().avatar, nullptr);
    EXPECT_FALSE(exists(first));
    EXPECT_FALSE(exists(second));
    EXPECT_TRUE(exists(history_folder())) << "the own folder stays";
    alerts_shown.clear();
    offer_history_recovery();
    EXPECT_TRUE(alerts_shown.empty()) << "asked once only";
}

// Whatever of a left history can be read is offered, and nothing is deleted
// until the user answers No.
TEST_F(Recovery, DamagedHistoriesOfferWhatCanBeReadAndKeepItUntilNo) {
    struct Case {
        const char *damage;
        std::function<void(const std::string &)> make;
        int offered; // the pixel value of the picture offered
    };
    std::vector<Case> cases = {
        {"empty state file",
         [](const std::string &f) { write_bytes((f + "/ae.state").c_str(), ""); }, 42},
        {"garbage state file",
         [](const std::string &f) {
             write_bytes((f + "/ae.state").c_str(), "zarvo avatar history 2\nchain 3 99\n");
         },
         42},
        {"state file cut short",
         [](const std::string &f) {
             std::string text = read_bytes((f + "/ae.state").c_str());
             write_bytes((f + "/ae.state").c_str(), text.substr(0, text.size() / 2));
         },
         42},
        {"state names a missing slot",
         [](const std::string &f) { unlink((f + "/ae.undo5").c_str()); }, 41},
        {"newest slot unreadable",
         [](const std::string &f) { write_bytes((f + "/ae.undo5").c_str(), "not an avatar"); }, 41},
        {"lock file gone, folder old",
         [](const std::string &f) {
             unlink((f + "/ae.lock").c_str());
             struct timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
             utimensat(AT_FDCWD, f.c_str(), old, 0);
         },
         42},
    };
    int k = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.damage);
        std::string name = "editor-damaged" + std::to_string(k++);
        std::string folder = leave_history(name.c_str(), 42, 1, "/faces/fred.pcx");
        // The newest is the newest by time when the state cannot tell.
        struct timespec older[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
        utimensat(AT_FDCWD, (folder + "/ae.undo3").c_str(), older, 0);
        c.make(folder);
        destroy_avatar(the_document().avatar);
        the_document().avatar = nullptr;
        // As at start-up before the first menu: no window to draw the question over.
        if (screen_bitmaps().menu_bar_image)
            destroy_bitmap(screen_bitmaps().menu_bar_image);
        screen_bitmaps().menu_bar_image = nullptr;
        alerts_shown.clear();
        answers = {1}; // Yes
        offer_history_recovery();
        ASSERT_EQ(alerts_shown.size(), 1u) << "asked, never deleted unasked";
        ASSERT_NE(the_document().avatar, nullptr);
        EXPECT_EQ(shown_value(), c.offered);
        EXPECT_FALSE(exists(folder)) << "taken over once this editor keeps it";
        HistoryNotice n;
        EXPECT_FALSE(take_history_notice(&n)) << n.what;
    }
}

// Sets when a file was last changed, seconds from now.
void date_file(const std::string &path, int seconds) {
    struct timespec when[2] = {{time(nullptr) + seconds, 0}, {time(nullptr) + seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), when, 0);
}

// A state file that says less than the slots beside it (as an editor whose
// state file fell behind its slots leaves it) is not taken at its word: the
// newer slots are the steps that followed, the newest is offered, and
// nothing is deleted unasked.
TEST_F(Recovery, SlotsNewerThanTheStateFileAreTheStepsThatFollowed) {
    struct Case {
        const char *left;
        int modified;
        std::function<void(const std::string &)> make;
        std::vector<int> offered_then_undone; // pixel values; empty: deleted unasked
        const char *question;
    };
    const char *usual = "Do you want to recover them?";
    std::vector<Case> cases = {
        {"a step after a state that says nothing is unsaved",
         0,
         [](const std::string &f) {
             leave_file(f + "/ae.undo7", 43);
             date_file(f + "/ae.undo7", 1);
         },
         {43, 42, 41},
         usual},
        {"two steps after the state, the older one in a slot it reused",
         1,
         [](const std::string &f) {
             leave_file(f + "/ae.undo3", 43);
             date_file(f + "/ae.undo3", 1);
             leave_file(f + "/ae.undo8", 44);
             date_file(f + "/ae.undo8", 2);
         },
         {44, 43, 42},
         usual},
        {"only the slot shown written after its state, nothing unsaved",
         0,
         [](const std::string &f) { date_file(f + "/ae.undo5", 1); },
         {},
         usual},
        {"nothing unsaved, but a step to redo",
         0,
         [](const std::string &f) {
             std::string text = read_bytes((f + "/ae.state").c_str());
             text.replace(text.find("current 1"), 9, "current 0");
             write_bytes((f + "/ae.state").c_str(), text);
         },
         {41},
         usual},
        {"the step in progress not kept yet",
         1,
         [](const std::string &f) { unlink((f + "/ae.undo5").c_str()); },
         {41},
         usual},
    };
    static std::string question;
    prompt_hooks.alert = [](const char *s1, const char *, const char *s3, const char *,
                            const char *, int, int) {
        alerts_shown.push_back(s1 ? s1 : "");
        question = s3 ? s3 : "";
        return 1; // Yes
    };
    int k = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.left);
        std::string folder =
            leave_history(("editor-behind" + std::to_string(k++)).c_str(), 42, c.modified, "");
        date_file(folder + "/ae.undo3", -10);
        date_file(folder + "/ae.undo5", -10);
        c.make(folder);
        destroy_avatar(the_document().avatar);
        the_document().avatar = nullptr;
        // As at start-up before the first menu: no window to draw the question over.
        if (screen_bitmaps().menu_bar_image)
            destroy_bitmap(screen_bitmaps().menu_bar_image);
        screen_bitmaps().menu_bar_image = nullptr;
        alerts_shown.clear();
        offer_history_recovery();
        if (c.offered_then_undone.empty()) {
            EXPECT_TRUE(alerts_shown.empty());
            EXPECT_FALSE(exists(folder));
            continue;
        }
        ASSERT_EQ(alerts_shown.size(), 1u);
        EXPECT_EQ(question, c.question);
        EXPECT_EQ(document_modified(), 1);
        EXPECT_EQ(shown_value(), c.offered_then_undone[0]);
        for (size_t u = 1; u < c.offered_then_undone.size(); u++) {
            EXPECT_EQ(undo_step(), 1);
            EXPECT_EQ(shown_value(), c.offered_then_undone[u]);
        }
        EXPECT_EQ(undo_step(), 0);
    }
}

TEST_F(Recovery, TheQuestionSaysWhenNewerWorkWasLostAndNoDeletesOnlyThen) {
    std::string folder = leave_history("editor-cut", 42, 1, "/faces/fred.pcx");
    write_bytes((folder + "/ae.undo5").c_str(), "not an avatar");
    prompt_hooks.alert = [](const char *s1, const char *, const char *s3, const char *,
                            const char *, int, int) {
        alerts_shown.push_back(s1 ? s1 : "");
        second_lines.push_back(s3 ? s3 : "");
        return 2; // No
    };
    offer_history_recovery();
    EXPECT_EQ(second_lines, std::vector<std::string>{"The newest were lost. Recover the rest?"});
    EXPECT_FALSE(exists(folder)) << "No deletes it";
}

TEST_F(Recovery, AHistoryWithNothingReadableIsDeletedOnlyWhenTheUserSaysSo) {
    std::string folder = leave_history("editor-broken", 42, 1, "/faces/fred.pcx");
    write_bytes((folder + "/ae.undo3").c_str(), "not an avatar");
    write_bytes((folder + "/ae.undo5").c_str(), "not an avatar");
    answers = {2}; // No: keep it
    offer_history_recovery();
    ASSERT_EQ(alerts_shown, std::vector<std::string>{"Changes left by an editor that ended"});
    EXPECT_EQ(the_document().avatar, nullptr);
    EXPECT_TRUE(exists(folder + "/ae.undo5"));
}

TEST_F(Recovery, AFolderBeingMadeByAStartingEditorIsLeftAlone) {
    // Made a moment ago and not locked yet: a starting editor's.
    std::string young = app() + "editor-young";
    ASSERT_EQ(mkdir(young.c_str(), 0700), 0);
    // Left empty long ago: nothing to lose.
    std::string old = app() + "editor-old";
    ASSERT_EQ(mkdir(old.c_str(), 0700), 0);
    write_bytes((old + "/ae.lock").c_str(), "");
    struct timespec long_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    utimensat(AT_FDCWD, old.c_str(), long_ago, 0);
    // Left with a picture, and another user's file beside: only ours go.
    std::string left = leave_history("editor-left", 42, 1, "");
    write_bytes((left + "/notes.txt").c_str(), "mine");

    answers = {2}; // No
    offer_history_recovery();
    EXPECT_TRUE(exists(young)) << "a folder being made is not deleted";
    HeldLock lock(young + "/ae.lock");
    EXPECT_TRUE(lock.held()) << "nor locked away from its editor";
    EXPECT_FALSE(exists(old));
    EXPECT_TRUE(exists(left + "/notes.txt")) << "a name the editor never made stays";
    EXPECT_FALSE(exists(left + "/ae.undo5"));
}

TEST_F(Recovery, ThePictureOfAChangedFileIsToldAndTheFirstSaveAsks) {
    std::string file = scratch->path() + "/fred.pcx";
    leave_file(file, 7);
    AvatarFileFacts facts;
    Avatar *read = read_avatar_file(file.c_str(), nullptr, nullptr, 0, &facts);
    ASSERT_NE(read, nullptr);
    destroy_avatar(read);
    FileStamp stamp = facts.stamp;
    std::string folder = leave_history("editor-fred", 42, 1, file.c_str());
    std::string text = read_bytes((folder + "/ae.state").c_str());
    RecoveryState state;
    ASSERT_TRUE(parse_recovery_state((const unsigned char *)text.data(), text.size(), &state));
    state.stamp = stamp;
    write_bytes((folder + "/ae.state").c_str(), recovery_state_text(state));
    // Someone else writes the file after the editor died.
    leave_file(file, 9);
    std::string theirs = read_bytes(file.c_str());

    std::vector<std::string> last_lines;
    static std::vector<std::string> *seen;
    seen = &last_lines;
    prompt_hooks.alert = [](const char *s1, const char *, const char *s3, const char *,
                            const char *, int, int) {
        seen->push_back(std::string(s1 ? s1 : "") + " / " + (s3 ? s3 : ""));
        return seen->size() == 2 ? 2 : 1; // Yes to recover, No to replacing
    };
    offer_history_recovery();
    ASSERT_EQ(last_lines.size(), 1u);
    EXPECT_EQ(last_lines[0],
              "An editor that ended without closing / The file changed since. Recover them?");
    ASSERT_EQ(shown_value(), 42);
    cmd_save();
    ASSERT_EQ(last_lines.size(), 2u) << "the first Save asks";
    EXPECT_NE(last_lines[1].find("Do you want to replace it?"), std::string::npos) << last_lines[1];
    EXPECT_EQ(read_bytes(file.c_str()), theirs) << "No keeps their file";
    EXPECT_EQ(document_modified(), 1);
}

TEST_F(History, NewestStateIsKeptForRecoveryAfterEachChange) {
    State blank = document_state();
    edit();
    State drawn = edit();
    strcpy(the_document().path, "/faces/fred.pcx");
    // One tick keeps the state file, the next the picture.
    keep_history_recoverable(0);
    keep_history_recoverable(0);
    Avatar *kept = load_avatar(undo_slot_file(history_slot_at(0)), nullptr);
    ASSERT_NE(kept, nullptr);
    Avatar *shown = the_document().avatar;
    the_document().avatar = kept;
    EXPECT_EQ(document_state(), drawn);
    the_document().avatar = shown;
    destroy_avatar(kept);
    std::string state = read_bytes(in_history("ae.state").c_str());
    EXPECT_NE(state.find("modified 1\nfile none\n/faces/fred.pcx"), std::string::npos) << state;
    (void)blank;
}

TEST_F(History, AHundredStepsAreUndoneAndRedoneAndSurviveACrash) {
    std::vector<State> states = {document_state()};
    for (int k = 0; k < 101; k++)
        states.push_back(edit());
    for (int k = 1; k <= 40; k++)
        ASSERT_EQ(undo_step(), 1) << "undo " << k;
    ASSERT_EQ(document_state(), states[61]);
    strcpy(the_document().path, "/faces/deep.pcx");
    keep_history_recoverable(0);

    // The editor dies: its folder stays as it was, its lock let go. A new
    // editor starts and the user takes the changes back.
    std::string dead = std::string(history_folder()) + "-dead";
    ASSERT_EQ(system(("cp -a '" + std::string(history_folder()) + "' '" + dead + "'").c_str()), 0);
    delete_history_files();
    destroy_avatar(the_document().avatar);
    the_document().avatar = nullptr;
    reset_history();
    the_document().path[0] = 0;
    ASSERT_TRUE(open_history());
    answers = {1};
    offer_history_recovery();
    ASSERT_EQ(alerts_shown.size(), 1u);
    ASSERT_NE(the_document().avatar, nullptr);
    EXPECT_EQ(document_state(), states[61]);
    EXPECT_STREQ(the_document().path, "/faces/deep.pcx");
    EXPECT_EQ(undo_steps(), 60);
    EXPECT_EQ(redo_steps(), 40);
    for (int k = 62; k <= 101; k++) {
        ASSERT_EQ(redo_step(), 1);
        ASSERT_EQ(document_state(), states[k]) << "redo to " << k;
    }
    for (int k = 100; k >= 1; k--) {
        ASSERT_EQ(undo_step(), 1);
        ASSERT_EQ(document_state(), states[k]) << "undo to " << k;
    }
    EXPECT_EQ(unsaved_change_count(), 1) << "the dead editor's count of unsaved changes came along";
}

// The system ends the editor (a logout): unsaved changes stay for the next
// start, up to the newest step, even before a tick kept it; without them
// the history goes.
TEST_F(History, EndingUnaskedKeepsOnlyUnsavedChanges) {
    std::string unchanged = history_folder();
    end_history_unasked();
    EXPECT_FALSE(exists(unchanged));

    ASSERT_TRUE(open_history());
    edit();
    State newest = edit();
    std::string changed = history_folder();
    end_history_unasked();
    ASSERT_TRUE(exists(changed + "/ae.state"));
    EXPECT_STREQ(history_folder(), "") << "let go of";

    // The next start.
    destroy_avatar(the_document().avatar);
    the_document().avatar = nullptr;
    reset_history();
    if (screen_bitmaps().menu_bar_image)
        destroy_bitmap(screen_bitmaps().menu_bar_image);
    screen_bitmaps().menu_bar_image = nullptr;
    ASSERT_TRUE(open_history());
    answers = {1}; // Yes
    offer_history_recovery();
    ASSERT_EQ(alerts_shown.size(), 1u);
    ASSERT_NE(the_document().avatar, nullptr);
    EXPECT_EQ(document_state(), newest);
    EXPECT_EQ(undo_steps(), 2);
    EXPECT_FALSE(exists(changed));
}

TEST_F(History, ALinkPlantedInTheHistoryFolderIsReplacedNotWrittenThrough) {
    std::string victim = scratch->path() + "/victim.txt";
    write_bytes(victim.c_str(), "precious");
    edit();
    // Every slot and the state file named as a link to the victim.
    for (int slot = 0; slot < HISTORY_SLOTS; slot++) {
        unlink(undo_slot_file(slot));
        ASSERT_EQ(symlink(victim.c_str(), undo_slot_file(slot)), 0);
    }
    std::string state = in_history("ae.state");
    unlink(state.c_str());
    ASSERT_EQ(symlink(victim.c_str(), state.c_str()), 0);
    State drawn = edit();
    edit();
    keep_history_recoverable(0);
    EXPECT_EQ(read_bytes(victim.c_str()), "precious");
    undo();
    EXPECT_EQ(document_state(), drawn) << "the history's own files hold the steps";
    delete_history_files();
    EXPECT_EQ(read_bytes(victim.c_str()), "precious");
}

TEST_F(History, AHistoryFolderOthersCanChangeIsNotUsed) {
    delete_history_files();
    std::string shared = scratch->path() + "/shared-state";
    std::string tmp = scratch->path() + "/tmp";
    ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    std::string app = shared + "/zarvo-avatar-editor";
    ASSERT_EQ(mkdir(app.c_str(), 0700), 0);
    ASSERT_EQ(chmod(app.c_str(), 0777), 0);
    setenv("XDG_STATE_HOME", shared.c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", "relative", 1); // no ~/.local/state to fall back to

    ASSERT_TRUE(open_history());
    std::string own = history_folder();
    EXPECT_EQ(own.rfind(tmp + "/user-", 0), 0u) << own;
    std::vector<HistoryNotice> told;
    HistoryNotice n;
    while (take_history_notice(&n))
        told.push_back(n);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_STREQ(told[0].what, "The usual undo history folder is not safe:");
    EXPECT_EQ(std::string(told[0].reason), app + ": other users can change it");
    delete_history_files();

    setenv("HOME", home.c_str(), 1);
    unsetenv("TMPDIR");
    setenv("XDG_STATE_HOME", (scratch->path() + "/state").c_str(), 1);
    ASSERT_TRUE(open_history());
}

TEST_F(History, AFailedRecoveryWriteIsToldWithItsReason) {
    edit();
    keep_history_recoverable(0);
    notices();
    // Something in the way of the state file's temporary name.
    std::string in_the_way = in_history("ae.state.new");
    ASSERT_EQ(mkdir(in_the_way.c_str(), 0700), 0);
    strcpy(the_document().path, "/faces/other.pcx");
    keep_history_recoverable(0);
    std::vector<HistoryNotice> told;
    HistoryNotice n;
    while (take_history_notice(&n))
        told.push_back(n);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_STREQ(told[0].what, "Could not write the undo history:");
    EXPECT_STREQ(told[0].reason, strerror(EEXIST));
    rmdir(in_the_way.c_str());
}

} // namespace
