/*
 * Asks the user questions and reports problems in message boxes shown through the replaceable
 * functions in prompt_hooks. A prompt composes its lines, shortening a path where it shows one,
 * calls a hook and passes the answer through after_dialog, which releases the keys and invalidates
 * the screen before the caller goes on. Yes/no questions turn the answer into 1 or 0, and notices
 * drop it. ask_for_file does the same clean-up itself, because its result is a path and not a
 * button.
 */
#include "ui/prompts.h"

#include <allegro.h>
#include <stdio.h>
#include <string.h>

#include "document/readable_name.h"
#include "screen/layout.h"
#include "screen/present.h"
#include "ui/alert_box.h"
#include "ui/dialog_runner.h"

// No file chooser is set at the start; until one is, ask_for_file returns NULL without showing
// anything.
PromptHooks prompt_hooks = {editor_alert, editor_alert3, NULL};

// Answers given in the system's own dialogs leave their key down when they
// return, and the next tick would take it for a shortcut (Esc asking to
// quit, D shifting the frame); they also drew on the window.
static int after_dialog(int answer) {
    release_dialog_keys();
    invalidate_screen();
    return answer;
}

const char *ask_for_file(int save_mode, const char *start_path, const char *title,
                         const FileFilterList *filters) {
    if (!prompt_hooks.choose_file)
        return NULL;
    const char *path = prompt_hooks.choose_file(save_mode, start_path, title, filters);
    release_dialog_keys();
    invalidate_screen();
    // This is the chooser's own pointer, not a copy, so it is valid only as long as the chooser
    // keeps that text.
    return path;
}

// The button's answer goes back unchanged, since the caller has three outcomes to tell apart.
int ask_unsaved_changes(void) {
    // Esc answers the last button, Cancel.
    return after_dialog(prompt_hooks.alert3(NULL, "You have unsaved changes.", NULL, "&Save",
                                            "&Discard", "&Cancel", 's', 'd', 'c'));
}

int ask_want_to_quit(void) {
    int answer = prompt_hooks.alert(NULL, "Want to quit?", NULL, "&Yes", "&No", 'y', 'n');
    // Only the first button counts as yes; any other answer leaves the editor running.
    return after_dialog(answer) == 1;
}

int ask_replace_file(const char *path) {
    char shown[PROMPT_PATH_SIZE];
    // Only the file's name is shown here, without its folder.
    readable_name(get_filename(path), shown, sizeof(shown));
    int answer = prompt_hooks.alert(shown, "already exists.", "Do you want to replace it?", "&Yes",
                                    "&No", 'y', 'n');
    return after_dialog(answer) == 1;
}

// Writes given into shown, cut to width pixels in the current font if need be. The cut takes bytes
// off the folder's end until the line fits: "/home/pics/old/face.pcx" may become
// "/home/pi.../face.pcx", then "/home/.../face.pcx".
void shorten_path_to_fit(const char *given, int width, char *shown, size_t size) {
    // The bytes of a name that is not UTF-8 are shown as letters can be.
    char path[PROMPT_PATH_SIZE];
    readable_name(given, path, sizeof(path));
    snprintf(shown, size, "%s", path);
    if (text_length(font, shown) <= width)
        return;
    const char *name = get_filename(path);
    // Counts the separator before the name; 0 for a bare name, which skips the loop and is shown
    // whole.
    size_t folder_len = (size_t)(name - path);
    // The folder's beginning, as much of it as fits before ".../" and the name.
    for (size_t keep = folder_len; keep > 0; keep--) {
        // path[keep] is the first byte left out. For a two-byte letter C3 A9, a cut between them
        // finds A9 here, and A9 & C0 is 80, so a shorter cut is tried.
        if ((path[keep] & 0xC0) == 0x80) // never cut inside a UTF-8 sequence
            continue;
        snprintf(shown, size, "%.*s...%c%s", (int)keep, path, OTHER_PATH_SEPARATOR, name);
        if (text_length(font, shown) <= width)
            return;
    }
    // Too long a name is shown whole all the same: it is the one thing the
    // user must recognise.
    if (folder_len)
        snprintf(shown, size, "...%c%s", OTHER_PATH_SEPARATOR, name);
    else
        snprintf(shown, size, "%s", name);
}

void tell_file_problem(const char *what, const char *path, const char *reason) {
    char shown[PROMPT_TEXT_SIZE];
    shorten_path_to_fit(path, ALERT_TEXT_WIDTH, shown, sizeof(shown));
    // A NULL or empty reason becomes NULL, so no blank text is passed as a line.
    after_dialog(
        prompt_hooks.alert(what, shown, reason && reason[0] ? reason : NULL, "OK", NULL, 0, 0));
}

void tell_problem(const char *what, const char *reason) {
    after_dialog(
        prompt_hooks.alert(what, reason && reason[0] ? reason : NULL, NULL, "OK", NULL, 0, 0));
}

void tell_file_converted(const char *path) {
    char shown[PROMPT_TEXT_SIZE];
    shorten_path_to_fit(path, ALERT_TEXT_WIDTH, shown, sizeof(shown));
    after_dialog(prompt_hooks.alert(shown, "is not avatar-sized and was converted.",
                                    "Choose a name to save the avatar under.", "OK", NULL, 0, 0));
}

void tell_picture_for_load_image(const char *path, const char *format_name) {
    char shown[PROMPT_TEXT_SIZE];
    shorten_path_to_fit(path, ALERT_TEXT_WIDTH, shown, sizeof(shown));
    char kind[64];
    // The fixed words take 34 bytes and the terminator one, leaving 29 for format_name; with a
    // longer one the sentence loses its end.
    snprintf(kind, sizeof(kind), "is a %s picture, not an avatar file.", format_name);
    after_dialog(
        prompt_hooks.alert(shown, kind, "Load Image brings it into a face.", "OK", NULL, 0, 0));
}

void tell_history_problem(const char *what, const char *reason, const char *outcome) {
    after_dialog(prompt_hooks.alert(what, reason, outcome, "OK", NULL, 0, 0));
}

void tell_window_problem(const char *reason) {
    after_dialog(prompt_hooks.alert("Could not change the window's size:", reason,
                                    "The window stays as it was.", "OK", NULL, 0, 0));
}

int ask_recover_changes(const char *path, RecoveryNotes notes) {
    // The words around the name need 25 bytes and the terminator one, so the 64 extra hold them
    // beside the longest name.
    char line[PROMPT_PATH_SIZE + 64], name[PROMPT_PATH_SIZE];
    // An empty path stands for an avatar that has no file yet; path itself must not be NULL.
    if (path[0]) {
        readable_name(get_filename(path), name, sizeof(name));
        snprintf(line, sizeof(line), "left unsaved changes to %s.", name);
    } else {
        snprintf(line, sizeof(line), "left unsaved changes to an untitled avatar.");
    }
    const char *question = "Do you want to recover them?";
    // Both notes are tested together first, since either single test would also match and hide the
    // other fact.
    if (notes.newer_lost && notes.file_changed)
        question = "Newest lost, file changed. Recover?";
    else if (notes.newer_lost)
        question = "The newest were lost. Recover the rest?";
    else if (notes.file_changed)
        question = "The file changed since. Recover them?";
    int answer = prompt_hooks.alert("An editor that ended without closing", line, question, "&Yes",
                                    "&No", 'y', 'n');
    return after_dialog(answer) == 1;
}

int ask_delete_unreadable_changes(const char *folder) {
    char shown[PROMPT_TEXT_SIZE];
    shorten_path_to_fit(folder, ALERT_TEXT_WIDTH, shown, sizeof(shown));
    int answer = prompt_hooks.alert("Changes left by an editor that ended", shown,
                                    "cannot be read. Delete them?", "&Yes", "&No", 'y', 'n');
    return after_dialog(answer) == 1;
}

// Unlike ask_replace_file, this shows the folder too, as far as it fits.
int ask_replace_changed_file(const char *path) {
    char shown[PROMPT_TEXT_SIZE];
    shorten_path_to_fit(path, ALERT_TEXT_WIDTH, shown, sizeof(shown));
    int answer = prompt_hooks.alert(shown, "changed on disk since it was opened or saved.",
                                    "Do you want to replace it?", "&Yes", "&No", 'y', 'n');
    return after_dialog(answer) == 1;
}

void tell_open_elsewhere(const char *path) {
    char shown[PROMPT_TEXT_SIZE];
    shorten_path_to_fit(path, ALERT_TEXT_WIDTH, shown, sizeof(shown));
    after_dialog(prompt_hooks.alert(shown, "is open in another editor too.",
                                    "Save asks before replacing its changes.", "OK", NULL, 0, 0));
}
