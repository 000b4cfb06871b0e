// The undo history of the real editor: each running editor keeps its own, so
// two editors in one folder never bring back each other's pictures nor
// delete each other's history; a read-only working folder keeps Undo and
// Redo working; and after a kill the next start offers the lost changes.
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "tests/e2e/editor_driver.h"

#include <X11/extensions/XTest.h>

namespace {

class HistoryE2E : public EditorTest {
  protected:
    void new_avatar() {
        rest_pointer();
        ASSERT_TRUE(keys_until({XK_F4}, title_is(title_for("", false))));
        capture_blank();
    }
    // The state files of the editors' history folders say "modified 1".
    // With steps, once the state names that many undo steps: the state file
    // is written after the snapshot of the last one.
    ::testing::AssertionResult changes_kept(int steps = -1, int timeout_ms = 5000) {
        std::string current = "\ncurrent " + std::to_string(steps) + "\n";
        auto kept = [&] {
            for (const std::string &text : history_state_texts())
                if (text.find("modified 1\n") != std::string::npos &&
                    (steps < 0 || text.find(current) != std::string::npos))
                    return true;
            return false;
        };
        if (wait_until(kept, timeout_ms, 50))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no history keeps the changes";
    }
    // The question a new editor asks about the changes a killed one left.
    ::testing::AssertionResult recovery_question(AlertBox *box) {
        return wait_for(alert_is(2,
                                 {"An editor that ended without closing",
                                  "left unsaved changes to an untitled avatar.",
                                  "Do you want to recover them?"},
                                 box),
                        10000);
    }
    // A top-level window of the editor other than but.
    Window other_editor_window(Window but, int timeout_ms) {
        Window found = 0;
        auto shown = [&] {
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            if (XQueryTree(dpy(), DefaultRootWindow(dpy()), &root, &parent, &children, &count)) {
                for (unsigned k = 0; k < count && !found; k++)
                    if (children[k] != but &&
                        window_title(dpy(), children[k]).find("Zarvo Avatar Editor") !=
                            std::string::npos)
                        found = children[k];
                if (children)
                    XFree(children);
            }
            return found != 0;
        };
        wait_until(shown, timeout_ms, 50);
        return found;
    }
    // Starts an editor in the working folder and waits for its first frame.
    // Its window is there, unshown, well before: keys pressed then reach
    // nothing, and a held key is not pressed again for the shown window.
    void start_editor(std::unique_ptr<Program> *program, Window *window,
                      const std::vector<std::pair<std::string, std::string>> &env = {}) {
        *program = std::make_unique<Program>(x, dir.path(), ZARVO_EDITOR_BINARY,
                                             std::vector<std::string>{}, env);
        *window = other_editor_window(w, 15000);
        ASSERT_NE(*window, 0u) << (*program)->stderr_text();
        // The menu bar, and the background left of any question asked at once.
        ASSERT_TRUE(wait_on_window(*window,
                                   both(pixel_is(380, 8, palette_rgb(48, 48, 48)),
                                        pixel_is(20, 70, palette_rgb(0, 0, 16))),
                                   15000))
            << "no first frame; " << (*program)->stderr_text();
    }
    void kill_editor() {
        Window old = w;
        editor.reset();
        ASSERT_TRUE(wait_until([&] { return !window_exists(dpy(), old); }, 10000, 50));
        // The server may give the next editor's window the same id.
        w = 0;
    }
    // The cell that the click numbered k draws on: apart from the others.
    static int cell_x(int k) {
        return 1 + 2 * (k % 31);
    }
    static int cell_y(int k) {
        return 1 + 2 * (k / 31);
    }
    // How many of the clicks a canvas holds, counted in their order.
    static int clicks_in(const FrameModel &m) {
        int n = 0;
        while (n < 31 * 28 && m.at(cell_x(n), cell_y(n)) == RED)
            n++;
        return n;
    }
    // The pointer straight to a cell, without the wait the driver gives a
    // loaded editor.
    void pointer_to_cell(int cx, int cy) {
        int rx = 0, ry = 0;
        Window child;
        XTranslateCoordinates(dpy(), w, DefaultRootWindow(dpy()), block_x(cx) + 2, block_y(cy) + 2,
                              &rx, &ry, &child);
        XTestFakeMotionEvent(dpy(), -1, rx, ry, CurrentTime);
        XFlush(dpy());
    }
    // A click as quick as a person's: the button goes up as soon as the
    // cell shows the colour, and the next press, on the next cell, follows
    // about gap_ms later (none: no next one), one or two of the editor's
    // ticks. The canvas as it showed the click goes to seen: the editor's
    // newest state then, whatever else a loaded editor took the pointer's
    // moves for.
    ::testing::AssertionResult quick_click(int k, int gap_ms, std::vector<FrameModel> *seen) {
        button_down(dpy(), 1);
        Check drawn = cell_is(cell_x(k), cell_y(k), RED);
        bool shown = wait_for(
            [&](const Shot &s, std::string *why) {
                if (!drawn(s, why))
                    return false;
                seen->push_back(read_canvas(s, {RED}));
                return true;
            },
            3000, 2);
        button_up(dpy(), 1);
        if (gap_ms) {
            sleep_ms(gap_ms / 3);
            pointer_to_cell(cell_x(k + 1), cell_y(k + 1));
            sleep_ms(gap_ms - gap_ms / 3);
        }
        if (!shown)
            return ::testing::AssertionFailure() << "click " << k << " not taken";
        return ::testing::AssertionSuccess();
    }
    // A number from the environment, else the default.
    static int setting(const char *name, int fallback) {
        const char *v = getenv(name);
        return v && *v ? atoi(v) : fallback;
    }
    // Asks the editor to end as a logout or a shutdown does.
    ::testing::AssertionResult ends_at_system_request() {
        kill(editor->pid(), SIGTERM);
        int status = 0;
        if (!editor->wait_exit(10000, &status))
            return ::testing::AssertionFailure() << "still running";
        // The server removes the window a little after the end: until then
        // the next editor's window could be taken for this one.
        Window old = w;
        w = 0;
        if (!wait_until([&] { return !window_exists(dpy(), old); }, 10000, 50))
            return ::testing::AssertionFailure() << "its window stays";
        if (status != -SIGTERM)
            return ::testing::AssertionFailure() << "ended with " << status;
        return ::testing::AssertionSuccess();
    }
    size_t history_folders() {
        size_t n = 0;
        for (const std::string &f : history_files())
            n += f.back() == '/';
        return n;
    }
};

TEST_F(HistoryE2E, TwoEditorsInOneFolderKeepTheirOwnHistory) {
    new_avatar();
    pick_colour(RED);
    click_cell(10, 20, RED);
    ASSERT_TRUE(changes_kept());

    // A second editor in the same folder, on top of the first.
    Window first = w;
    std::unique_ptr<Program> second;
    start_editor(&second, &w);
    ASSERT_TRUE(wait_for_pixel(dpy(), w, 150, 200, palette_rgb(0, 0, 16), 10000));
    new_avatar();
    EXPECT_TRUE(editor_responds()) << "the first editor's history is offered";
    pick_colour(BLUE);
    click_cell(30, 30, BLUE);
    ASSERT_TRUE(keys_until({XK_Control_L, XK_z}, cell_is(30, 30, 0)));
    EXPECT_TRUE(wait_for(cell_is(10, 20, 0))) << "the first editor's picture came back";
    hold_keys({XK_Control_L, XK_z});
    EXPECT_TRUE(wait_for(cell_is(10, 20, 0)));
    ASSERT_TRUE(keys_until({XK_Control_L, XK_y}, cell_is(30, 30, BLUE)));
    EXPECT_TRUE(wait_for(cell_is(10, 20, 0)));
    EXPECT_EQ(history_folders(), 2u);

    // The second one ends, discarding its picture.
    ASSERT_TRUE(keys_until({XK_Escape}, alert_is(3, {"You have unsaved changes."})));
    tap(XK_d);
    int status = 0;
    ASSERT_TRUE(second->wait_exit(10000, &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(history_folders(), 1u) << "only its own folder went";

    // The first editor's history is whole.
    w = first;
    rest_pointer();
    ASSERT_TRUE(keys_until({XK_Control_L, XK_z}, cell_is(10, 20, 0)));
    ASSERT_TRUE(keys_until({XK_Control_L, XK_y}, cell_is(10, 20, RED)));
}

TEST_F(HistoryE2E, AKilledEditorsChangesAreRecoveredAtTheNextStart) {
    new_avatar();
    pick_colour(RED);
    click_cell(10, 20, RED);
    click_cell(11, 20, RED);
    ASSERT_TRUE(title_becomes(title_for("", true)));
    ASSERT_TRUE(changes_kept(2));
    kill_editor();
    ASSERT_EQ(history_folders(), 1u) << "the killed editor's history is on disk";

    start_editor(&editor, &w);
    AlertBox box;
    ASSERT_TRUE(recovery_question(&box));
    rest_pointer();
    click_button(box, 0); // Yes
    ASSERT_TRUE(title_becomes(title_for("", true)));
    ASSERT_TRUE(wait_for(pixel_is(71, 428, palette_rgb(0, 32, 0))));
    // The first start showed the blank canvas; the same layout here.
    EXPECT_TRUE(wait_for(cell_is(10, 20, RED)));
    EXPECT_TRUE(wait_for(cell_is(11, 20, RED)));
    EXPECT_EQ(history_folders(), 1u) << "the left history was taken over";

    // Killed again and started again: No deletes it for good.
    ASSERT_TRUE(changes_kept());
    kill_editor();
    start_editor(&editor, &w);
    ASSERT_TRUE(recovery_question(&box));
    rest_pointer();
    click_button(box, 1); // No
    ASSERT_TRUE(wait_for(no_alert()));
    EXPECT_EQ(title(), "Zarvo Avatar Editor");
    EXPECT_EQ(history_folders(), 1u) << "only the running editor's folder is left";
}

// Killed at a random moment right after a burst of quick clicks, the editor
// loses at most the last one: the next start asks, and offers the newest
// state or the one before it. ZARVO_KILLS and ZARVO_KILL_SEED change the
// number of kills and the sequence of bursts and moments.
TEST_F(HistoryE2E, KillsRightAfterQuickClicksLoseAtMostTheLastStep) {
    const int kills = setting("ZARVO_KILLS", 10);
    std::mt19937 random((unsigned)setting("ZARVO_KILL_SEED", 32));
    new_avatar();
    pick_colour(RED);
    // The canvas after each click of the document on screen, oldest first.
    std::vector<FrameModel> seen = {FrameModel()};
    std::vector<std::string> failures;
    for (int k = 0; k < kills; k++) {
        int burst = 1 + (int)(random() % 15), wait_ms = (int)(random() % 151);
        int next = clicks_in(seen.back());
        pointer_to_cell(cell_x(next), cell_y(next));
        sleep_ms(50);
        for (int c = 0; c < burst; c++)
            ASSERT_TRUE(
                quick_click(next + c, c + 1 < burst ? 18 + (int)(random() % 20) : 0, &seen));
        sleep_ms(wait_ms);
        kill_editor();
        start_editor(&editor, &w);
        std::string kill = "kill " + std::to_string(k + 1) + ", " + std::to_string(wait_ms) +
                           " ms after " + std::to_string(burst) + " clicks, " +
                           std::to_string(clicks_in(seen.back())) + " drawn: ";
        AlertBox box;
        if (!recovery_question(&box)) {
            failures.push_back(kill + "no question");
            new_avatar();
            seen = {FrameModel()};
            pick_colour(RED);
            continue;
        }
        rest_pointer();
        click_button(box, 0); // Yes
        EXPECT_TRUE(title_becomes(title_for("", true)));
        const FrameModel newest = seen.back(), before = seen[seen.size() - 2];
        wait_for([&](const Shot &s, std::string *) {
            FrameModel m = read_canvas(s, {RED});
            return m.index == newest.index || m.index == before.index;
        });
        FrameModel offered = read_canvas(shot(), {RED});
        if (offered.index != newest.index && offered.index != before.index)
            failures.push_back(kill + std::to_string(clicks_in(offered)) + " offered");
        seen = {offered};
        // Every other burst starts on a clean document, whose history says
        // nothing is unsaved until the first click.
        if (k % 2) {
            rest_pointer();
            ASSERT_TRUE(keys_until({XK_F4}, alert_is(3, {"You have unsaved changes."})));
            tap(XK_d);
            ASSERT_TRUE(title_becomes(title_for("", false)));
            seen = {FrameModel()};
        }
        pick_colour(RED);
    }
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << kills << " kills lost work:\n"
                                  << [&] {
                                         std::string text;
                                         for (const std::string &f : failures)
                                             text += f + "\n";
                                         return text;
                                     }();
}

// A logout or a shutdown ends the editor as a close that asks nothing, even
// while a question is open: unsaved changes stay for the next start, and
// without them the history goes.
TEST_F(HistoryE2E, TheSystemsRequestToEndKeepsOnlyUnsavedChanges) {
    // Nothing open.
    ASSERT_TRUE(ends_at_system_request());
    EXPECT_EQ(history_folders(), 0u);
    // A new avatar, unchanged.
    start_editor(&editor, &w);
    new_avatar();
    ASSERT_TRUE(ends_at_system_request());
    EXPECT_EQ(history_folders(), 0u);

    // Changes, with the question about them open.
    start_editor(&editor, &w);
    new_avatar();
    pick_colour(RED);
    click_cell(10, 20, RED);
    click_cell(11, 20, RED);
    rest_pointer();
    ASSERT_TRUE(keys_until({XK_Escape}, alert_is(3, {"You have unsaved changes."})));
    ASSERT_TRUE(ends_at_system_request());
    EXPECT_EQ(history_folders(), 1u);
    start_editor(&editor, &w);
    AlertBox box;
    ASSERT_TRUE(recovery_question(&box));
    rest_pointer();
    click_button(box, 0); // Yes
    ASSERT_TRUE(title_becomes(title_for("", true)));
    EXPECT_TRUE(wait_for(cell_is(10, 20, RED)));
    EXPECT_TRUE(wait_for(cell_is(11, 20, RED)));
}

TEST_F(HistoryE2E, ReadOnlyWorkingFolderKeepsUndoAndRedo) {
    kill_editor();
    if (mount(dir.path().c_str(), dir.path().c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mount here";
    if (mount(nullptr, dir.path().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
        0) {
        umount2(dir.path().c_str(), MNT_DETACH);
        GTEST_SKIP() << "no read-only remount here";
    }
    std::string state = dir.path() + "-state";
    mkdir(state.c_str(), 0700);
    // Its settings too go where they can be written.
    start_editor(&editor, &w, {{"XDG_STATE_HOME", state}, {"XDG_CONFIG_HOME", state}});
    ASSERT_TRUE(wait_for_pixel(dpy(), w, 150, 200, palette_rgb(0, 0, 16), 10000));
    new_avatar();
    pick_colour(RED);
    click_cell(10, 20, RED);
    click_cell(12, 20, RED);
    ASSERT_TRUE(keys_until({XK_Control_L, XK_z}, cell_is(12, 20, 0)));
    ASSERT_TRUE(keys_until({XK_Control_L, XK_z}, cell_is(10, 20, 0)));
    ASSERT_TRUE(keys_until({XK_Control_L, XK_y}, cell_is(10, 20, RED)));
    ASSERT_TRUE(keys_until({XK_Control_L, XK_y}, cell_is(12, 20, RED)));
    EXPECT_TRUE(editor_responds()) << "a problem was told";
    editor.reset();
    umount2(dir.path().c_str(), MNT_DETACH);
    run_command("rm -rf '" + state + "'");
}

} // namespace
