// A kill can land between any two changes the history makes on disk. Each
// change is a rename or an unlink in its folder, so this test catches every
// one of them and, just before it, keeps the folder as a kill would leave it
// (hard links: a later write makes a new file and leaves the kept one as it
// was). Each kept folder is then read the way the next start reads a history
// left behind: it must offer the newest state or the one before it, never
// older work, and never delete the history unasked while both were unsaved
// (deleting it is offering what the avatar's file holds).
#include <allegro.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "document/avatar.h"
#include "document/document.h"
#include "document/history.h"
#include "document/history_recovery.h"
#include "editing/editing_setup.h"
#include "editing/editing_state.h"
#include "tests/support/headless.h"
#include "ui/file_commands.h"
#include "ui/history_commands.h"
#include "ui/prompts.h"

namespace {

// Called before every rename and unlink of the process while set.
std::function<void()> before_disk_change;

} // namespace

extern "C" int renameat(int from_dir, const char *from, int to_dir, const char *to) noexcept {
    using Real = int (*)(int, const char *, int, const char *);
    static Real real = (Real)dlsym(RTLD_NEXT, "renameat");
    if (before_disk_change)
        before_disk_change();
    return real(from_dir, from, to_dir, to);
}

extern "C" int unlinkat(int dir, const char *name, int flags) noexcept {
    using Real = int (*)(int, const char *, int);
    static Real real = (Real)dlsym(RTLD_NEXT, "unlinkat");
    if (before_disk_change)
        before_disk_change();
    return real(dir, name, flags);
}

namespace {

std::vector<unsigned char> pixels_of(const Avatar *a) {
    std::vector<unsigned char> p;
    for (int i = 0; i < FRAME_COUNT; i++)
        for (int y = 0; y < FRAME_H; y++)
            p.insert(p.end(), a->frames[i]->line[y], a->frames[i]->line[y] + FRAME_W);
    return p;
}

// A state the user saw, and whether it was unsaved then.
struct Seen {
    std::vector<unsigned char> pixels;
    bool unsaved;
};

// The history folder as a kill left it, and what the user had seen last.
struct KillPoint {
    std::string folder;
    std::vector<Seen> last_two; // the one before, then the newest
};

int answer_yes(const char *, const char *, const char *, const char *, const char *, int, int) {
    return 1;
}

class KillDuringEditing : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        open_blank_avatar();
        saved_hooks = prompt_hooks;
        prompt_hooks.alert = answer_yes;
        kept = scratch->path() + "/kept";
        ASSERT_EQ(mkdir(kept.c_str(), 0700), 0);
        // The editor has kept the new document before the first click.
        keep_history_recoverable(0);
        keep_history_recoverable(0);
        see();
        before_disk_change = [this] { keep_as_killed(); };
    }
    void TearDown() override {
        before_disk_change = nullptr;
        prompt_hooks = saved_hooks;
        EditorFixture::TearDown();
    }

  public:
    // The user sees the document as it is now.
    void see() {
        seen.push_back({pixels_of(the_document().avatar), document_modified() != 0});
    }
    void keep_as_killed() {
        std::string to = kept + "/editor-killed" + std::to_string(points.size());
        if (mkdir(to.c_str(), 0700) != 0)
            return;
        DIR *d = opendir(history_folder());
        if (!d)
            return;
        while (struct dirent *e = readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == ".." || name == "ae.lock")
                continue;
            std::string from = std::string(history_folder()) + "/" + name;
            link(from.c_str(), (to + "/" + name).c_str());
        }
        closedir(d);
        // The dead editor's lock file, free now.
        close(open((to + "/ae.lock").c_str(), O_WRONLY | O_CREAT, 0600));
        KillPoint p;
        p.folder = to;
        p.last_two.assign(seen.size() > 1 ? seen.end() - 2 : seen.begin(), seen.end());
        points.push_back(p);
    }

    // Edits the way the tools do: the snapshot, then the change.
    void step() {
        before_change();
        edits++;
        putpixel(the_document().avatar->frames[0], edits % FRAME_W, (edits / FRAME_W) % FRAME_H,
                 1 + edits % 200);
        see();
    }
    void tick(int stroke) {
        keep_history_recoverable(stroke);
    }
    void undo() {
        if (undo_step())
            see();
    }
    void redo() {
        if (redo_step())
            see();
    }
    // A click on the canvas: the press takes a tick with the stroke going
    // on, the release another.
    void clicks(int n) {
        for (int k = 0; k < n; k++) {
            step();
            tick(1);
            tick(0);
        }
    }

    // Save, as the command does, to a new file.
    void save() {
        snprintf(the_document().path, sizeof(the_document().path), "%s/face.pcx",
                 scratch->path().c_str());
        cmd_save();
        see();
    }

    // Each kept folder read as the next start reads it; what failed.
    std::vector<std::string> failures() {
        before_disk_change = nullptr;
        std::string app = scratch->path() + "/state/zarvo-avatar-editor/";
        std::vector<std::string> failed;
        for (size_t k = 0; k < points.size(); k++) {
            const KillPoint &p = points[k];
            std::string name = "editor-killed" + std::to_string(k);
            if (rename(p.folder.c_str(), (app + name).c_str()) != 0) {
                failed.push_back("cannot place " + p.folder);
                continue;
            }
            std::string why = read_back(p);
            if (!why.empty())
                failed.push_back("kill " + std::to_string(k) + " of " +
                                 std::to_string(points.size()) + ": " + why);
        }
        return failed;
    }
    std::string read_back(const KillPoint &p) {
        // Deleting the history offers what the document's file holds (or
        // a blank one): one of the two must be that, then.
        bool unsaved = true;
        for (const Seen &s : p.last_two)
            unsaved = unsaved && s.unsaved;
        LeftHistory left;
        if (!find_left_history(&left))
            return unsaved ? "unsaved work deleted without a question" : "";
        std::string why;
        if (!left.picture) {
            why = "nothing offered";
        } else {
            std::vector<unsigned char> offered = pixels_of(left.picture);
            bool fine = false;
            for (const Seen &s : p.last_two)
                fine = fine || s.pixels == offered;
            if (!fine)
                why = "an older state offered (" + std::to_string(left.offered) + " of " +
                      std::to_string(left.state.length) + " in its chain)";
        }
        discard_left_history(&left);
        return why;
    }

    PromptHooks saved_hooks;
    std::string kept;
    std::vector<Seen> seen;
    std::vector<KillPoint> points;
    int edits = 0;
};

// The first few lines, enough to see the pattern.
std::string listed(const std::vector<std::string> &lines) {
    std::string text;
    for (size_t k = 0; k < lines.size() && k < 8; k++)
        text += lines[k] + "\n";
    return text;
}

// How the user works, each as one stretch of steps and ticks.
struct Pace {
    const char *name;
    std::function<void(KillDuringEditing *)> work;
};

void PrintTo(const Pace &pace, std::ostream *os) {
    *os << pace.name;
}

class Paces : public KillDuringEditing, public ::testing::WithParamInterface<Pace> {};

TEST_P(Paces, EveryKillOffersTheNewestStateOrTheOneBefore) {
    GetParam().work(this);
    ASSERT_GT(points.size(), 10u);
    std::vector<std::string> failed = failures();
    EXPECT_TRUE(failed.empty()) << failed.size() << " of " << points.size() << " kills lost work:\n"
                                << listed(failed);
}

const Pace paces[] = {
    {"QuickClicks", [](KillDuringEditing *t) { t->clicks(30); }},
    {"AStepEveryTick",
     [](KillDuringEditing *t) {
         for (int k = 0; k < 30; k++) {
             t->step();
             t->tick(0);
         }
     }},
    {"TwoStepsBetweenTicks",
     [](KillDuringEditing *t) {
         for (int k = 0; k < 15; k++) {
             t->step();
             t->step();
             t->tick(0);
         }
     }},
    {"UndoAndRedoHeldThenANewChange",
     [](KillDuringEditing *t) {
         t->clicks(12);
         for (int k = 0; k < 8; k++) {
             t->undo();
             t->tick(0);
         }
         for (int k = 0; k < 3; k++) {
             t->redo();
             t->tick(0);
         }
         // The change ends the way forward: its slot is one Redo used.
         t->clicks(6);
     }},
    {"PastTheHundredStepLimit", [](KillDuringEditing *t) { t->clicks(UNDO_STEPS + 8); }},
    {"QuickClicksAfterASave",
     [](KillDuringEditing *t) {
         t->clicks(3);
         t->save();
         t->tick(0);
         t->tick(0);
         t->clicks(10);
     }},
    {"QuickClicksAfterNew",
     [](KillDuringEditing *t) {
         t->clicks(5);
         reset_editing_state();
         t->see();
         t->clicks(10);
     }},
};

INSTANTIATE_TEST_SUITE_P(KillDuringEditing, Paces, ::testing::ValuesIn(paces),
                         [](const ::testing::TestParamInfo<Pace> &test) {
                             return std::string(test.param.name);
                         });

} // namespace
