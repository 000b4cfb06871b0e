// The questions and messages the commands put to the user, and the file
// dialog they open. Each goes through a hook so tests can answer in its place.
#pragma once

#include <stddef.h>

// The widest line an alert shows whole, ALERT_TEXT_WIDTH, is the layout's.
#include "screen/layout.h"

struct FileFilterList;

struct PromptHooks {
    // Allegro's alert and alert3 as ui/alert_box.h has them: the number of
    // the button chosen.
    int (*alert)(const char *s1, const char *s2, const char *s3, const char *b1, const char *b2,
                 int c1, int c2);
    int (*alert3)(const char *s1, const char *s2, const char *s3, const char *b1, const char *b2,
                  const char *b3, int c1, int c2, int c3);
    // The chosen path, or none.
    const char *(*choose_file)(int save_mode, const char *start_path, const char *title,
                               const FileFilterList *filters);
};

// The editor's alert boxes, and the file selection that start-up puts in;
// tests put others.
extern PromptHooks prompt_hooks;

// The file dialog through the hook: the chosen path, or none. Like the
// questions below, it leaves no key down that was pressed while it was open.
const char *ask_for_file(int save_mode, const char *start_path, const char *title,
                         const FileFilterList *filters);

enum UnsavedAnswer { UNSAVED_SAVE = 1, UNSAVED_DISCARD = 2, UNSAVED_CANCEL = 3 };

// "You have unsaved changes." with "Save", "Discard", "Cancel".
int ask_unsaved_changes(void);
// "Want to quit?" with "Yes" and "No"; 1 for Yes.
int ask_want_to_quit(void);
// "<name>" "already exists." "Do you want to replace it?" with "Yes" and
// "No"; 1 for Yes.
int ask_replace_file(const char *path);
enum {
    PROMPT_TEXT_SIZE = 1024,
    // A path as long as the system takes.
    PROMPT_PATH_SIZE = 4096
};

// A message naming a file that could not be read or written, and why
// (reason may be none): what failed, the path shortened to fit the window,
// the reason.
void tell_file_problem(const char *what, const char *path, const char *reason);

// A message that something failed, and why (reason may be none).
void tell_problem(const char *what, const char *reason);

// Tells that the picture at path was converted to an avatar, before Save
// asks where to write it.
void tell_file_converted(const char *path);

// The path as it fits in width pixels of the current font: whole when it
// fits; else the file name in full behind the folder's beginning and "...".
void shorten_path_to_fit(const char *path, int width, char *shown, size_t size);

// Tells that the file at path, given to Open, is a picture of the named
// format ("PNG"), which Load Image brings into a face.
void tell_picture_for_load_image(const char *path, const char *format_name);

// The window could not be shown at the size asked, and why; it stays as it was.
void tell_window_problem(const char *reason);

// A problem of the undo history: what failed, why, and what it means now.
void tell_history_problem(const char *what, const char *reason, const char *outcome);
// What the recovery question must also say.
struct RecoveryNotes {
    int newer_lost;   // the newest changes could not be read
    int file_changed; // the file changed on disk since that editor read or saved it
};
// "An editor that ended without closing" "left unsaved changes to <name>."
// "Do you want to recover them?" with "Yes" and "No"; 1 for Yes. path is the
// file the changes belong to, "" for an untitled avatar. The last line says
// also what notes tell.
int ask_recover_changes(const char *path, RecoveryNotes notes);
// "Changes left by an editor that ended" "<folder>" "cannot be read. Delete
// them?" with "Yes" and "No"; 1 for Yes.
int ask_delete_unreadable_changes(const char *folder);
// "<name>" "changed on disk since it was opened or saved."
// "Do you want to replace it?" with "Yes" and "No"; 1 for Yes.
int ask_replace_changed_file(const char *path);
// "<name>" "is open in another editor too." "Save asks before replacing its
// changes." with "OK".
void tell_open_elsewhere(const char *path);
