#include "ui/prompts.h"

#include <allegro.h>
#include <stdio.h>
#include <string.h>

#include "screen/present.h"
#include "ui/dialog_runner.h"
#include "ui/file_select.h"

PromptHooks prompt_hooks = {alert, alert3, select_file};

// Alerts and the file selector run outside run_dialog: the key that answered
// them is still down when they return, and the next tick would take it for a
// shortcut (Esc asking to quit, D shifting the frame).
// They also drew on the window.
static int after_dialog(int answer) {
    release_dialog_keys();
    invalidate_screen();
    return answer;
}

const char *ask_for_file(int save_mode, const char *start_path, const char *title,
                         const FileFilterList *filters) {
    const char *path = prompt_hooks.select_file(save_mode, start_path, title, filters);
    release_dialog_keys();
    invalidate_screen();
    return path;
}

int ask_unsaved_changes(void) {
    // Esc answers the last button, Cancel.
    return after_dialog(prompt_hooks.alert3(NULL, "You have unsaved changes.", NULL, "&Save",
                                            "&Discard", "&Cancel", 's', 'd', 'c'));
}

int ask_want_to_quit(void) {
    int answer = prompt_hooks.alert(NULL, "Want to quit?", NULL, "&Yes", "&No", 'y', 'n');
    return after_dialog(answer) == 1;
}

int ask_replace_file(const char *path) {
    int answer = prompt_hooks.alert(get_filename(path), "already exists.",
                                    "Do you want to replace it?", "&Yes", "&No", 'y', 'n');
    return after_dialog(answer) == 1;
}

void tell_file_problem(const char *what, const char *path, const char *reason) {
    // The path may be long: the alert shows its end, where the file name is.
    char shown[64];
    size_t len = strlen(path);
    if (len < sizeof(shown)) {
        snprintf(shown, sizeof(shown), "%s", path);
    } else {
        const char *tail = path + len - (sizeof(shown) - 4);
        while ((*tail & 0xC0) == 0x80)
            tail++;
        snprintf(shown, sizeof(shown), "...%s", tail);
    }
    after_dialog(
        prompt_hooks.alert(what, shown, reason && reason[0] ? reason : NULL, "OK", NULL, 0, 0));
}

void tell_history_problem(const char *what, const char *reason, const char *outcome) {
    after_dialog(prompt_hooks.alert(what, reason, outcome, "OK", NULL, 0, 0));
}

int ask_recover_changes(const char *path) {
    char line[128];
    if (path[0])
        snprintf(line, sizeof(line), "left unsaved changes to %s.", get_filename(path));
    else
        snprintf(line, sizeof(line), "left unsaved changes to an untitled avatar.");
    int answer = prompt_hooks.alert("An editor that ended without closing", line,
                                    "Do you want to recover them?", "&Yes", "&No", 'y', 'n');
    return after_dialog(answer) == 1;
}
