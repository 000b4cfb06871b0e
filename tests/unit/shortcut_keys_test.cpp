// Keyboard shortcuts as the tick reads them from the key buffer: which
// command runs for which keys, each press once, with the modifiers held as it
// went down.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document.h"
#include "screen/view.h"
#include "document/avatar.h"
#include "document/history.h"
#include "tests/support/headless.h"
#include "editing/canvas_input.h"
#include "editing/colours.h"
#include "editing/editing_state.h"
#include "editing/selection.h"
#include "editing/stroke_transforms.h"
#include "tests/support/scripted_prompts.h"
#include "ui/close_request.h"
#include "ui/command_table.h"
#include "ui/file_commands.h"
#include "screen/window_scale.h"
#include "ui/menus.h"
#include "ui/prompts.h"
#include "ui/shortcut_keys.h"

namespace {

// Drives shortcuts without a keyboard: press_key puts a press in the buffer with the modifiers
// then set in key[], and poll_shortcut_keys acts as one tick that runs what is waiting. The order
// therefore matters: set modifiers, press, then poll. Setting key[] alone means a key held down
// and is no press. A marked pixel shows which way a command moved the picture, and the scripted
// prompts record what was asked and give the answers.
class ShortcutKeys : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // With this answer the quit question leaves the editor running, and Cancel below does the
        // same for unsaved changes, so a prompt that a test did not plan for changes nothing.
        prompts.alert_default = 2;
        prompts.alert3_default = UNSAVED_CANCEL;
        // The key a user answers with is still down when the prompt returns.
        prompts.on_prompt = [this] {
            // An answer_key of 0 means that no key stays down after a prompt.
            if (answer_key)
                key[answer_key] = 1;
        };
        // The key and mouse state are global to Allegro and outlive a test, so each one starts
        // with everything released.
        clear_keys();
        mouse_b = 0;
        mouse_y = 200;
    }
    void TearDown() override {
        clear_keys();
        EditorFixture::TearDown();
    }
    static void clear_keys() {
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
    }
    // Frame 0 with one marked pixel at (10, 20).
    void open_marked_avatar() {
        open_blank_avatar();
        putpixel(frame(), 10, 20, 44);
    }
    BITMAP *frame() {
        // Looked up anew on each call, because opening an avatar or changing the face puts another
        // bitmap here. An avatar must be open.
        return the_document().avatar->frames[current_face()];
    }
    // Where the marked pixel is now.
    std::pair<int, int> mark() {
        // Colour 44 occurs nowhere else, since a blank frame is all 0. If the mark has been pushed
        // out or wiped, the result is (-1, -1), which equals no expected place.
        for (int y = 0; y < 58; y++)
            for (int x = 0; x < 64; x++)
                if (getpixel(frame(), x, y) == 44)
                    return {x, y};
        return {-1, -1};
    }
    ScriptedPrompts prompts;
    int answer_key = 0;
};

// The mark starts at (10, 20) in a frame of 64 by 58. Flipping across gives x = 63 - 10 = 53 and
// flipping down gives y = 57 - 20 = 37; the shifts move it by one pixel.
TEST_F(ShortcutKeys, LettersAndArrowsTransformTheFrame) {
    struct Case {
        int key;
        bool ctrl;
        std::pair<int, int> mark;
        bool shift = false;
    };
    const Case cases[] = {
        {KEY_A, false, {9, 20}},       {KEY_D, false, {11, 20}}, {KEY_W, false, {10, 19}},
        {KEY_S, false, {10, 21}},      {KEY_H, false, {53, 20}}, {KEY_V, false, {10, 37}},
        {KEY_A, false, {9, 20}, true}, // Shift does not change a letter's command
    };
    for (const Case &c : cases) {
        // A new avatar for each case puts the mark back and empties the history, so one undo step
        // means that one command ran.
        open_marked_avatar();
        // The modifiers are set before the press, because they are stored with it.
        key[KEY_LCONTROL] = c.ctrl;
        key[KEY_LSHIFT] = c.shift;
        press_key(c.key);
        // Held down after its press, the key runs its command once.
        key[c.key] = 1;
        poll_shortcut_keys();
        // The second tick finds the key still down but no new press waiting, and must not run the
        // command again.
        poll_shortcut_keys();
        EXPECT_EQ(mark(), c.mark) << "key " << c.key << (c.ctrl ? " with Ctrl" : "");
        EXPECT_EQ(undo_steps(), 1);
        clear_keys();
    }
    EXPECT_TRUE(prompts.dialogs.empty());
}

// Takes keys whose plain press has a visible effect and which have no Ctrl command. A, D, S and V
// are left to other tests, because Ctrl gives them a meaning of their own.
TEST_F(ShortcutKeys, CtrlWithALetterOrArrowNeverRunsThePlainKeysCommand) {
    for (int k : {KEY_W, KEY_H, KEY_LEFT, KEY_RIGHT, KEY_X, KEY_G}) {
        open_marked_avatar();
        // Differs from the right colour, so a swap by X would show in the check below.
        set_left_colour(5);
        key[KEY_LCONTROL] = 1;
        press_key(k);
        poll_shortcut_keys();
        EXPECT_EQ(mark(), std::make_pair(10, 20)) << "Ctrl with key " << k;
        EXPECT_EQ(undo_steps(), 0) << "Ctrl with key " << k;
        EXPECT_EQ(left_colour(), 5) << "Ctrl with key " << k;
        EXPECT_EQ(the_view().show_grid, 0) << "Ctrl with key " << k;
        key[KEY_LCONTROL] = 0;
    }
    EXPECT_TRUE(prompts.dialogs.empty());
}

TEST_F(ShortcutKeys, CtrlASelectsTheWholeFaceAndCtrlDLetsItGo) {
    open_marked_avatar();
    // Starting from another tool makes the switch to the select tool visible.
    set_current_tool(TOOL_PENCIL);
    key[KEY_LCONTROL] = 1;
    press_key(KEY_A);
    poll_shortcut_keys();
    EXPECT_EQ(current_tool(), TOOL_SELECT);
    EXPECT_EQ(selection().state, SEL_MADE);
    const CellRect &r = selection().rect;
    // The corners are inclusive: the last column is 63 and the last row 57. Comparing them as a
    // list prints all four numbers on a failure.
    EXPECT_EQ((std::vector<int>{r.x1, r.y1, r.x2, r.y2}), (std::vector<int>{0, 0, 63, 57}));
    EXPECT_EQ(mark(), std::make_pair(10, 20)) << "the face did not move";
    EXPECT_EQ(undo_steps(), 0);

    // What is selected is the whole face: Copy then Paste brings the mark
    // back where it was.
    press_key(KEY_C);
    poll_shortcut_keys();
    // Must hold before the next line reads a pixel from the picture. Ctrl is still down from the
    // start of the test, so C meant Copy and not the clear tool.
    ASSERT_NE(editor_clipboard().picture.get(), nullptr);
    EXPECT_EQ(getpixel(editor_clipboard().picture.get(), 10, 20), 44);

    press_key(KEY_D);
    poll_shortcut_keys();
    // D with Ctrl drops the selection instead of shifting the frame right, which the unmoved mark
    // and the empty history confirm.
    EXPECT_EQ(selection().state, SEL_NONE);
    EXPECT_EQ(mark(), std::make_pair(10, 20));
    EXPECT_EQ(undo_steps(), 0);
    key[KEY_LCONTROL] = 0;
}

TEST_F(ShortcutKeys, PressesWaitingTogetherRunInOrderEachOnce) {
    open_marked_avatar();
    // Left, then up and right twice, between two ticks: each press counts.
    for (int k : {KEY_A, KEY_W, KEY_D, KEY_D})
        press_key(k);
    // One tick takes all four presses: (10, 20) goes to (9, 20), (9, 19), (10, 19) and (11, 19).
    // Losing one of the two equal presses would leave x at 10, and running them as one would leave
    // three undo steps.
    poll_shortcut_keys();
    EXPECT_EQ(mark(), std::make_pair(11, 19));
    EXPECT_EQ(undo_steps(), 4);
    // A key only held down, with no press waiting, runs nothing.
    key[KEY_D] = 1;
    poll_shortcut_keys();
    EXPECT_EQ(mark(), std::make_pair(11, 19));
}

// Reading key[] at the tick would give the wrong modifiers here, because by then they have been
// released or changed. The tool chosen tells which modifiers were used.
TEST_F(ShortcutKeys, TapShorterThanATickRunsWithTheModifiersItWentDownWith) {
    open_blank_avatar();
    struct Case {
        const char *what;
        // A 0 in before or after means no modifier at that moment.
        int before, tapped, after; // modifier held at the press, and pressed after it
        int tool;                  // chosen once the tick runs
    };
    const Case cases[] = {
        {"R tapped alone, Shift down after it", 0, KEY_R, KEY_LSHIFT, TOOL_RECT},
        {"Shift+R, Shift let go before the tick", KEY_LSHIFT, KEY_R, 0, TOOL_RECT_FILL},
        {"Shift+E with the right Shift", KEY_RSHIFT, KEY_E, 0, TOOL_ELLIPSE_FILL},
        {"Ctrl+L, Ctrl let go: no tool", KEY_LCONTROL, KEY_L, 0, TOOL_PENCIL},
    };
    for (const Case &c : cases) {
        // Pencil is what remains when no tool is chosen, as the Ctrl+L case expects.
        set_current_tool(TOOL_PENCIL);
        if (c.before)
            key[c.before] = 1;
        press_key(c.tapped);
        // Everything is let go before the tick; what goes down after the
        // press is no part of it.
        clear_keys();
        if (c.after)
            key[c.after] = 1;
        poll_shortcut_keys();
        EXPECT_EQ(current_tool(), c.tool) << c.what;
        clear_keys();
    }
    // Ctrl+Z tapped this way, as a remote session or a macro tool sends it
    // within a millisecond, is still Undo.
    open_marked_avatar();
    // Gives Undo something to take back: the mark goes to x = 9 and must return to 10.
    press_key(KEY_A);
    poll_shortcut_keys();
    key[KEY_LCONTROL] = 1;
    press_key(KEY_Z);
    // Both keys are up before the tick sees them, so the stored modifier alone can make this
    // Ctrl+Z.
    clear_keys();
    poll_shortcut_keys();
    EXPECT_EQ(mark(), std::make_pair(10, 20));
    // A step to redo shows that the shift was undone, not balanced by a shift the other way.
    EXPECT_EQ(redo_steps(), 1);
}

TEST_F(ShortcutKeys, CtrlLettersReachUndoRedoCopyAndPaste) {
    open_marked_avatar();
    key[KEY_LCONTROL] = 1;
    press_key(KEY_V);
    poll_shortcut_keys(); // no clipboard yet: paste does nothing, and V does not flip
    EXPECT_EQ(mark(), std::make_pair(10, 20));
    EXPECT_EQ(undo_steps(), 0);

    key[KEY_LCONTROL] = 0;
    press_key(KEY_A);
    poll_shortcut_keys();
    press_key(KEY_Z);
    poll_shortcut_keys();
    EXPECT_EQ(mark(), std::make_pair(9, 20)) << "Z without Ctrl is no shortcut";
    // The right Ctrl counts like the left one. It stays down for Y below, which is then Redo;
    // without Ctrl, Y switches mirror drawing.
    key[KEY_RCONTROL] = 1;
    press_key(KEY_Z);
    poll_shortcut_keys();
    EXPECT_EQ(mark(), std::make_pair(10, 20));
    EXPECT_EQ(redo_steps(), 1);
    press_key(KEY_Y);
    poll_shortcut_keys();
    EXPECT_EQ(mark(), std::make_pair(9, 20));
}

// Each key is recognised by the dialog it opens. The dialogs are left without a choice, so the new
// avatar stays open and untitled from one key to the next.
TEST_F(ShortcutKeys, FunctionKeysReachTheFileCommands) {
    press_key(KEY_F4);
    poll_shortcut_keys();
    // Save and the picture import do nothing without an avatar, so the rest of the test depends on
    // this one.
    ASSERT_NE(the_document().avatar, nullptr) << "F4 makes a new avatar";

    press_key(KEY_F3);
    poll_shortcut_keys();
    press_key(KEY_F2);
    poll_shortcut_keys(); // untitled: Save goes to Save As
    key[KEY_LCONTROL] = 1;
    press_key(KEY_F2);
    poll_shortcut_keys();
    key[KEY_LCONTROL] = 0;
    press_key(KEY_F5);
    poll_shortcut_keys();
    // A further tick with no press waiting must not open the last dialog a second time.
    poll_shortcut_keys();
    // F2 and Ctrl+F2 both lead to Save As here, the first because the avatar has no file yet,
    // hence the title twice.
    EXPECT_EQ(prompts.dialogs, (std::vector<std::string>{"Select Avatar File", "Save Avatar As",
                                                         "Save Avatar As", "Select Image File"}));
}

TEST_F(ShortcutKeys, CtrlNOSAreNewOpenAndSave) {
    key[KEY_LCONTROL] = 1;
    press_key(KEY_N);
    poll_shortcut_keys();
    ASSERT_NE(the_document().avatar, nullptr) << "Ctrl+N makes a new avatar";
    press_key(KEY_O);
    poll_shortcut_keys();
    press_key(KEY_S);
    poll_shortcut_keys(); // untitled: Save goes to Save As
    EXPECT_EQ(prompts.dialogs, (std::vector<std::string>{"Select Avatar File", "Save Avatar As"}));

    // With a file, Ctrl+S writes it as it stands and shifts nothing.
    snprintf(the_document().path, sizeof(the_document().path), "%s/face.pcx",
             scratch->path().c_str());
    // Draws past the history, so no undo step is recorded and the document has to be marked
    // unsaved by hand.
    putpixel(frame(), 10, 20, 44);
    set_document_unsaved(true);
    press_key(KEY_S);
    poll_shortcut_keys();
    EXPECT_EQ(mark(), std::make_pair(10, 20));
    EXPECT_EQ(document_modified(), 0);
    PALETTE pal;
    // Read back from the disk, because the cleared modified mark alone does not prove that a file
    // was written.
    BITMAP *saved_picture = load_pcx(the_document().path, pal);
    ASSERT_NE(saved_picture, nullptr) << "nothing written";
    EXPECT_EQ(getpixel(saved_picture, 10, 20), 44);
    // Had S also run as the plain key, the mark would have been one row lower, at 21.
    EXPECT_EQ(getpixel(saved_picture, 10, 21), 0);
    destroy_bitmap(saved_picture);
    // Still the two dialogs from before: an avatar with a path is saved without asking for a name.
    EXPECT_EQ(prompts.dialogs.size(), 2u);
    EXPECT_EQ(undo_steps(), 0);

    // Without Ctrl, N and O are nothing and S still shifts down.
    key[KEY_LCONTROL] = 0;
    press_key(KEY_N);
    press_key(KEY_O);
    poll_shortcut_keys();
    EXPECT_EQ(prompts.dialogs.size(), 2u);
    press_key(KEY_S);
    poll_shortcut_keys();
    EXPECT_EQ(mark(), std::make_pair(10, 21));
}

// Both commands change the editor's state and not the picture, so they are checked through the
// colours and the view, and the history must stay empty.
TEST_F(ShortcutKeys, XSwapsTheColoursAndGShowsOrHidesTheGrid) {
    open_blank_avatar();
    set_left_colour(12);
    set_right_colour(200);
    press_key(KEY_X);
    poll_shortcut_keys();
    EXPECT_EQ(left_colour(), 200);
    EXPECT_EQ(right_colour(), 12);
    press_key(KEY_G);
    poll_shortcut_keys();
    EXPECT_EQ(the_view().show_grid, 1);
    press_key(KEY_G);
    poll_shortcut_keys();
    EXPECT_EQ(the_view().show_grid, 0);

    // Ctrl+X and Ctrl+G keep doing nothing.
    key[KEY_LCONTROL] = 1;
    // Both wait for the same tick with Ctrl stored in each. A swap would bring the left colour
    // back to 12, and a toggle would show the grid.
    press_key(KEY_X);
    press_key(KEY_G);
    poll_shortcut_keys();
    EXPECT_EQ(left_colour(), 200);
    EXPECT_EQ(the_view().show_grid, 0);
    EXPECT_EQ(undo_steps(), 0) << "neither is an edit of the avatar";
}

TEST_F(ShortcutKeys, EscAsksToQuitAndTheCloseButtonAsksOnlyAboutChanges) {
    press_key(KEY_ESC);
    poll_shortcut_keys();
    // The second tick shows that the same press does not ask again once the question has been
    // answered.
    poll_shortcut_keys();
    EXPECT_EQ(prompts.second_lines, std::vector<std::string>{"Want to quit?"})
        << "one press, one question";
    EXPECT_EQ(quit_requested(), 0);

    // The close button (and Alt+F4) with unsaved changes: the one question
    // about them, whose Cancel keeps the editor.
    open_marked_avatar();
    // Needed because the mark is drawn without going through the editor's own change tracking.
    set_document_unsaved(true);
    request_close(); // as the window's close button does, from another thread
    // The request is noted and left for the tick, which matters because the window calls from a
    // thread of its own, where no prompt may be opened.
    EXPECT_TRUE(prompts.second_lines.size() == 1u) << "nothing happens before the tick";
    poll_shortcut_keys();
    EXPECT_EQ(prompts.second_lines,
              (std::vector<std::string>{"Want to quit?", "You have unsaved changes."}));
    EXPECT_EQ(quit_requested(), 0);

    // With nothing unsaved it closes without a question.
    set_document_unsaved(false);
    // No prompt stands in the way this time, so the default answers play no part and the editor
    // agrees to close.
    request_close();
    poll_shortcut_keys();
    EXPECT_EQ(prompts.second_lines.size(), 2u);
    EXPECT_EQ(quit_requested(), 1);
}

TEST_F(ShortcutKeys, KeyThatAnsweredAPromptIsNoShortcutAfterwards) {
    // Each prompt or file dialog is reached by a key and answered by another
    // that is still down when it closes; the next tick must not run it.
    struct Case {
        const char *what;
        bool modified;
        int command_key; // 0: the close button
        int answer_key;
        // What the question about unsaved changes returns; it has no effect in cases where that
        // question is not asked.
        int answer3;
        const char *chosen; // "" cancels
        // The second line of each prompt in order, empty when just a file dialog is shown. An Esc
        // that got through would add "Want to quit?" to it.
        std::vector<std::string> asked;
    };
    // The answering keys are ones that would be noticed: D would shift the frame and leave an undo
    // step, and Esc would ask to quit. Between them the cases cover the three-button question, the
    // file dialog, an error notice and a prompt raised by the close button.
    const Case cases[] = {
        {"Discard with D", true, KEY_F4, KEY_D, UNSAVED_DISCARD, "", {"You have unsaved changes."}},
        {"Cancel with Esc",
         true,
         KEY_F3,
         KEY_ESC,
         UNSAVED_CANCEL,
         "",
         {"You have unsaved changes."}},
        {"file dialog left with Esc", false, KEY_F3, KEY_ESC, UNSAVED_CANCEL, "", {}},
        {"unreadable picture told, OK with Esc",
         false,
         KEY_F5,
         KEY_ESC,
         UNSAVED_CANCEL,
         "/nonexistent/picture.bmp",
         {"/nonexistent/picture.bmp"}},
        {"Cancel with Esc after the close button",
         true,
         0,
         KEY_ESC,
         UNSAVED_CANCEL,
         "",
         {"You have unsaved changes."}},
    };
    for (const Case &c : cases) {
        open_marked_avatar();
        set_document_unsaved(c.modified);
        prompts.clear();
        // From here on the prompt hook marks this key as down, just as the prompt returns.
        answer_key = c.answer_key;
        prompts.alert3_default = c.answer3;
        prompts.path_default = c.chosen;
        if (c.command_key)
            press_key(c.command_key);
        else
            request_close();
        poll_shortcut_keys();
        // Stops the hook from pressing the key again, but leaves it down in key[], so the next
        // tick meets a key still held from the answer.
        answer_key = 0;
        poll_shortcut_keys();
        EXPECT_EQ(prompts.second_lines, c.asked) << c.what;
        // The avatar starts each case with an empty history, and a new one made by F4 has none
        // either, so a step could come only from the answering key.
        EXPECT_EQ(undo_steps(), 0) << c.what << ": a frame key ran";
        EXPECT_EQ(quit_requested(), 0) << c.what;
        clear_keys();
    }
}

TEST_F(ShortcutKeys, WithoutAnAvatarFileAndFrameKeysDoNothing) {
    // These wait together, so the tick has to get through all of them with no frame to work on.
    // Ctrl+F2 follows separately because it needs another modifier state.
    for (int k : {KEY_F2, KEY_F5, KEY_A, KEY_H, KEY_RIGHT})
        press_key(k);
    poll_shortcut_keys();
    key[KEY_LCONTROL] = 1;
    press_key(KEY_F2);
    poll_shortcut_keys();
    EXPECT_TRUE(prompts.dialogs.empty());
    EXPECT_EQ(the_document().avatar, nullptr);
}

TEST_F(ShortcutKeys, DigitsAndPageKeysShowTheFaces) {
    open_blank_avatar();
    struct Step {
        int key;
        bool ctrl;
        int face; // shown afterwards
    };
    // A digit shows the face one below it, since faces count from 0. Each step starts from the
    // face the one before left: 2, 3, 0, 3, 1, 0, then two Ctrl presses that leave it at 0, and
    // last 3.
    const Step steps[] = {
        {KEY_3, false, 2},    {KEY_PGDN, false, 3}, {KEY_PGDN, false, 0}, // round to Normal
        {KEY_PGUP, false, 3}, {KEY_2, false, 1},    {KEY_1, false, 0},
        {KEY_4, true, 0}, // Ctrl+4 is no face key
        {KEY_PGDN, true, 0},  {KEY_4, false, 3},
    };
    for (const Step &st : steps) {
        key[KEY_LCONTROL] = st.ctrl;
        press_key(st.key);
        poll_shortcut_keys();
        EXPECT_EQ(current_face(), st.face) << "after key " << st.key;
        clear_keys();
    }
    // Looking at another face is not a change to the avatar.
    EXPECT_EQ(undo_steps(), 0);
}

TEST_F(ShortcutKeys, LettersChooseTheToolsAndCtrlKeepsItsOwnMeaning) {
    open_blank_avatar();
    struct Case {
        int key;
        bool shift;
        int tool;
    };
    // Shift turns the rectangle and the ellipse into their filled forms; for the pencil it makes
    // no difference.
    const Case cases[] = {
        {KEY_L, false, TOOL_LINE},        {KEY_F, false, TOOL_FILL},   {KEY_R, false, TOOL_RECT},
        {KEY_R, true, TOOL_RECT_FILL},    {KEY_C, false, TOOL_CLEAR},  {KEY_E, false, TOOL_ELLIPSE},
        {KEY_E, true, TOOL_ELLIPSE_FILL}, {KEY_M, false, TOOL_SELECT}, {KEY_P, false, TOOL_PENCIL},
        {KEY_P, true, TOOL_PENCIL},
    };
    for (const Case &c : cases) {
        // Begins with a tool other than the expected one, so the check cannot pass on a key that
        // did nothing.
        set_current_tool(TOOL_SELECT == c.tool ? TOOL_PENCIL : TOOL_SELECT);
        key[KEY_LSHIFT] = c.shift;
        press_key(c.key);
        poll_shortcut_keys();
        EXPECT_EQ(current_tool(), c.tool) << "key " << c.key << (c.shift ? " with Shift" : "");
        clear_keys();
    }

    // Ctrl+C copies the selection and keeps the select tool; Ctrl+M and
    // Ctrl+P have no command and choose nothing.
    ASSERT_TRUE(run_command(*find_command("select all"), 0));
    // Without Ctrl, C would choose the clear tool and P the pencil, so a lost modifier would show
    // as a change of tool.
    for (int k : {KEY_C, KEY_M, KEY_P}) {
        key[KEY_LCONTROL] = 1;
        press_key(k);
        poll_shortcut_keys();
        EXPECT_EQ(current_tool(), TOOL_SELECT) << "Ctrl with key " << k;
        clear_keys();
    }
    // The tool staying put does not prove that Ctrl+C ran; the filled clipboard does.
    EXPECT_NE(editor_clipboard().picture.get(), nullptr);

    // Y is mirror drawing, Ctrl+Y redo.
    press_key(KEY_Y);
    poll_shortcut_keys();
    EXPECT_EQ(mirror_drawing_on(), 1);
    key[KEY_LCONTROL] = 1;
    press_key(KEY_Y);
    poll_shortcut_keys();
    EXPECT_EQ(mirror_drawing_on(), 1) << "Ctrl+Y is no mirror key";
    clear_keys();
    press_key(KEY_O);
    poll_shortcut_keys();
    EXPECT_EQ(the_view().onion_skin, 1);
    key[KEY_LCONTROL] = 1;
    press_key(KEY_O);
    poll_shortcut_keys();
    EXPECT_EQ(the_view().onion_skin, 1) << "Ctrl+O opens, it does not hide the ghost";
    // The single dialog came from Ctrl+O; the plain O before it switched the onion skin and opened
    // nothing.
    EXPECT_EQ(prompts.dialogs, std::vector<std::string>{"Select Avatar File"});
}

// A stroke in progress belongs to the face and tool it began with. Another key must finish it
// there as one undo step, and the mouse button still held must not start or extend anything
// afterwards.
TEST_F(ShortcutKeys, FaceOrToolKeyDuringAStrokeEndsItWhereItWas) {
    struct Case {
        int key;
        const char *what;
    };
    for (const Case &c : {Case{KEY_2, "face key"}, Case{KEY_R, "tool key"}}) {
        open_blank_avatar();
        // The face-key round ends on face 1, so the next round has to go back to 0 before it
        // draws.
        set_current_face(0);
        set_current_tool(TOOL_LINE);
        set_left_colour(44);
        // The canvas starts at (8, 57) and a cell is 5 pixels wide. Five cells in and 2 more for
        // the middle gives cell (5, 5).
        mouse_x = 8 + 5 * 5 + 2;
        mouse_y = 57 + 5 * 5 + 2;
        mouse_b = 1;
        canvas_input_tick();
        // Fifteen cells to the right, to cell 20; the line from 5 to 20 covers 16 pixels.
        mouse_x = mouse_x + 5 * 15;
        canvas_input_tick();
        press_key(c.key);
        poll_shortcut_keys();
        // The button still held draws nothing more, on either face.
        mouse_x = mouse_x + 5 * 10;
        canvas_input_tick();
        mouse_b = 0;
        canvas_input_tick();
        BITMAP *normal = the_document().avatar->frames[0],
               *happy = the_document().avatar->frames[1];
        EXPECT_EQ(getpixel(normal, 20, 5), 44) << c.what << ": the line as it was";
        int drawn = 0;
        for (int y = 0; y < 58; y++)
            for (int x = 0; x < 64; x++)
                drawn += getpixel(normal, x, y) != 0;
        // Had the later move to cell 30 still counted, the line would be 26 pixels long.
        EXPECT_EQ(drawn, 16) << c.what;
        for (int y = 0; y < 58; y++)
            for (int x = 0; x < 64; x++)
                ASSERT_EQ(getpixel(happy, x, y), 0) << c.what << ": Happy at " << x << "," << y;
        EXPECT_EQ(undo_steps(), 1) << c.what;
    }
}

class MenuFlags : public EditorFixture {
  protected:
    // Taken once and used throughout a test: refresh_menus changes the flags in these same arrays,
    // so the pointers show the new state after each refresh.
    MENU *const file_menu = menu_items(MENU_FILE);
    MENU *const edit_menu = menu_items(MENU_EDIT);
};

TEST_F(MenuFlags, FollowTheDocumentState) {
    // Gives exactly 0 or 1, so "&" between items asks that all are enabled and "|" with an
    // expected 0 asks that none is.
    auto on = [](MENU *m, int i) { return (m[i].flags & D_DISABLED) ? 0 : 1; };
    refresh_menus();
    // The checks go by position. This stops the test if the Edit menu has been reordered, before
    // the flags of the wrong items are compared.
    ASSERT_STREQ(edit_menu[4].text, "&Paste\tCtrl+V");
    EXPECT_EQ(on(menu_bar, 0) & on(menu_bar, 3) & on(menu_bar, 4), 1) << "File, View, Help";
    EXPECT_EQ(on(menu_bar, 1) | on(menu_bar, 2), 0);
    EXPECT_EQ(on(file_menu, 0) & on(file_menu, 1) & on(file_menu, 7), 1);
    EXPECT_EQ(on(file_menu, 2) | on(file_menu, 3) | on(file_menu, 5), 0);
    EXPECT_EQ(on(edit_menu, 0) | on(edit_menu, 1) | on(edit_menu, 3) | on(edit_menu, 4), 0);
    EXPECT_EQ(on(edit_menu, 5) | on(edit_menu, 6), 0);

    open_blank_avatar();
    // Records an undo step without changing the picture, which is enough to enable the first Edit
    // item; the second waits for something to redo.
    before_change();
    select_all();
    refresh_menus();
    EXPECT_EQ(on(menu_bar, 1) & on(menu_bar, 2), 1);
    EXPECT_EQ(on(file_menu, 2) & on(file_menu, 3) & on(file_menu, 5), 1);
    EXPECT_EQ(on(edit_menu, 0), 1);
    EXPECT_EQ(on(edit_menu, 1), 0);
    EXPECT_EQ(on(edit_menu, 3), 1);
    // A selection enables Copy, but Paste waits until something has been copied.
    EXPECT_EQ(on(edit_menu, 4), 0);
    EXPECT_EQ(on(edit_menu, 5) & on(edit_menu, 6), 1) << "Select All and Deselect";

    // Copied while the selection still exists. The undo then moves the one step over to redo, and
    // deselecting turns off Copy and Deselect, so these Edit items end up the opposite way round.
    copy_selection();
    ASSERT_TRUE(undo_step());
    deselect();
    ASSERT_NE(editor_clipboard().picture.get(), nullptr);
    refresh_menus();
    EXPECT_EQ(on(edit_menu, 0), 0);
    EXPECT_EQ(on(edit_menu, 1), 1);
    EXPECT_EQ(on(edit_menu, 3), 0);
    EXPECT_EQ(on(edit_menu, 4), 1);
    EXPECT_EQ(on(edit_menu, 6), 0) << "Deselect without a selection";
}

// Runs a menu item as the menu player does once it is chosen.
int choose_item(MENU *item) {
    // Allegro sets this to the chosen item before calling its procedure, and a procedure shared by
    // several items can tell from it which one was meant.
    active_menu = item;
    return item->proc();
}

TEST_F(MenuFlags, EditOffersSwapAndViewATickedGridAndTheWindowSizes) {
    MENU *const view_menu = menu_items(MENU_VIEW), *const size_menu = menu_items(MENU_WINDOW_SIZE);
    open_blank_avatar();
    refresh_menus();
    ASSERT_STREQ(menu_bar[3].text, "&View");
    ASSERT_STREQ(menu_bar[4].text, "&Help");
    ASSERT_STREQ(edit_menu[8].text, "S&wap Colours\tX");
    ASSERT_STREQ(edit_menu[9].text, "R&eplace Colour");
    // A null text ends an Allegro menu, so this also fixes the number of items before it.
    EXPECT_EQ(edit_menu[10].text, nullptr) << "the grid left the Edit menu";
    ASSERT_STREQ(view_menu[0].text, "&Grid\tG");
    ASSERT_STREQ(view_menu[2].text, "Window &Size");
    EXPECT_EQ(view_menu[2].child, size_menu);
    EXPECT_STREQ(view_menu[3].text, "&Larger Window\tCtrl+=");
    EXPECT_STREQ(view_menu[4].text, "S&maller Window\tCtrl+-");
    // The left colour moves to the right side when the item runs, so finding 3 there shows that
    // the swap took place.
    set_left_colour(3);
    choose_item(&edit_menu[8]);
    EXPECT_EQ(right_colour(), 3);
    refresh_menus();
    EXPECT_EQ(view_menu[0].flags & D_SELECTED, 0);
    choose_item(&view_menu[0]);
    // The tick is brought up to date by the refresh, so it is read after one.
    refresh_menus();
    EXPECT_EQ(view_menu[0].flags & D_SELECTED, D_SELECTED) << "ticked while the grid shows";
    EXPECT_EQ(edit_menu[8].flags & D_DISABLED, 0);
    EXPECT_STREQ(file_menu[0].text, "&New\tF4, Ctrl+N");
    EXPECT_STREQ(file_menu[1].text, "&Open\tF3, Ctrl+O");
    EXPECT_STREQ(file_menu[2].text, "&Save\tF2, Ctrl+S");

    // "1×" to "4×", the window's scale ticked, whether an avatar is open or not.
    for (int shown = 1; shown <= 4; shown++) {
        set_window_scale(shown);
        refresh_menus();
        for (int i = 0; i < 4; i++) {
            // For i = 0 this builds "&1" followed by the two UTF-8 bytes of the multiplication
            // sign.
            EXPECT_EQ(size_menu[i].text, std::to_string(i + 1).insert(0, "&") + "\xC3\x97");
            // Compares the whole flag value, so a size that is disabled fails as well as one
            // wrongly ticked.
            EXPECT_EQ(size_menu[i].flags, i + 1 == shown ? D_SELECTED : 0) << shown << " " << i;
        }
        EXPECT_EQ(size_menu[4].text, nullptr);
    }
    // Puts the scale back to 1 so that the last size tried does not stay in force after this test.
    set_window_scale(1);
}

} // namespace
