#include "ui/file_commands.h"

#include <allegro.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <memory>
#include <new>

#include "document/document.h"
#include "platform/error_text.h"
#include "ui/file_filters.h"
#include "document/avatar.h"
#include "document/file_stamp.h"
#include "document/history.h"
#include "document/history_recovery.h"
#include "document/window_title.h"
#include "document/picture_codecs/picture_formats.h"
#include "document/picture_codecs/picture_read.h"
#include "document/picture_import.h"
#include "editing/editing_setup.h"
#include "editing/editing_state.h"
#include "editing/stroke.h"
#include "editing/undo_guard.h"
#include "editing/selection.h"
#include "platform/file_open.h"
#include "platform/path_names.h"
#include "ui/file_select.h"
#include "ui/import_dialog.h"
#include "ui/menus.h"
#include "ui/prompts.h"
#include "ui/remembered_settings.h"
#include "ui/start_folder.h"
#include "ui/target_question.h"

// Paths are never cut: one that does not fit is refused before this.
static void set_path(char *field, const char *path) {
    snprintf(field, PATH_SIZE, "%s", path);
}

static char picture_path[PATH_SIZE];
static int quit;

int quit_requested(void) {
    return quit;
}

void set_quit_requested(int value) {
    quit = value;
}

const char *last_picture_path(void) {
    return picture_path;
}

void set_last_picture_path(const char *path) {
    set_path(picture_path, path);
}

// path, or other when path is empty.
static const char *first_named(const char *path, const char *other) {
    return path[0] ? path : other;
}

static int path_fits(const char *path) {
    return strlen(path) < PATH_SIZE;
}

// Writes the avatar to path, which then becomes its file. 1 only when the
// file was written; then the document is clean. A failed write changes
// neither the document's file nor the title.
static int write_avatar_to(const char *path) {
    char reason[256] = "";
    FileStamp written;
    if (!write_avatar_file_stamped(the_document().avatar, game_palette(), path, reason,
                                   sizeof(reason), &written)) {
        tell_file_problem("Could not write the avatar file:", path, reason);
        return 0;
    }
    set_path(the_document().path, path);
    the_document().stamp = written;
    the_document().converted = 0;
    mark_document_saved();
    remember_avatar_file(path);
    refresh_menus();
    return 1;
}

// The file an avatar saved under path is written to: the name with ".pcx"
// for its extension, or added when it has none. The bytes of the name stay
// as they are. 0 when the result would not fit.
static int avatar_file_name(const char *path, char *target, size_t size) {
    size_t keep = stem_length(path);
    if (keep + 5 > size)
        return 0;
    memcpy(target, path, keep);
    memcpy(target + keep, ".pcx", 5);
    return 1;
}

// Asks for a path, starting at proposal, and saves there. Replacing a file
// is asked about once, for the file that will be written; No goes back to
// the file selector. 1 only when written.
static int save_as_from(const char *proposal) {
    const TargetQuestion question = {"Save Avatar As", editor_filters().avatars,
                                     "Could not write the avatar file:", avatar_file_name};
    char target[PATH_SIZE];
    return ask_target_file(question, proposal, target, sizeof(target)) && write_avatar_to(target);
}

// An untitled avatar is proposed in the folder avatars were last used in.
static int save_as(void) {
    return save_as_from(the_document().path[0] ? the_document().path : remembered_avatar_folder());
}

// Save: to the avatar's own file, or through Save As when it has none. A
// document read from a picture of another size is not written over that
// picture without a question: its first Save asks for a name.
static int save(void) {
    if (!the_document().path[0])
        return save_as();
    char target[PATH_SIZE];
    if (!avatar_file_name(the_document().path, target, sizeof(target))) {
        tell_file_problem("Could not write the avatar file:", the_document().path,
                          error_text(ENAMETOOLONG));
        return 0;
    }
    if (the_document().converted) {
        tell_file_converted(the_document().path);
        return save_as_from(target);
    }
    // Someone else's work written to the file since it was opened or saved
    // is not replaced without a question.
    if (strcmp(target, the_document().path) == 0 &&
        file_changed_since(target, &the_document().stamp) && !ask_replace_changed_file(target))
        return 0;
    return write_avatar_to(target);
}

// Asks about unsaved changes before the document is let go. 1 when the
// command may go on: the changes were saved or the user discarded them.
static int may_leave_document(void) {
    if (!the_document().avatar || !document_modified())
        return 1;
    switch (ask_unsaved_changes()) {
    case UNSAVED_SAVE:
        return save();
    case UNSAVED_DISCARD:
        return 1;
    default:
        return 0;
    }
}

// A blank avatar in place of the open one, which the user has let go. The
// open one stays when the new one cannot be made. 1 when made.
static int start_blank_avatar(void) {
    Avatar *blank = create_blank_avatar();
    if (!blank) {
        tell_file_problem("Could not make a new avatar:", "", error_text(ENOMEM));
        return 0;
    }
    destroy_avatar(the_document().avatar);
    the_document().avatar = blank;
    reset_editing_state();
    drop_selection();
    the_document().path[0] = 0;
    the_document().stamp = FileStamp{0, 0, 0, 0};
    the_document().converted = 0;
    update_window_title();
    refresh_menus();
    return 1;
}

int cmd_new(void) {
    end_stroke();
    if (!may_leave_document())
        return 1;
    start_blank_avatar();
    return 1;
}

// Reads the avatar at path and makes it the open document; the open one is
// kept when the file cannot be read.
static void open_path(const char *chosen) {
    if (!path_fits(chosen)) {
        tell_file_problem("Could not read the avatar file:", chosen, error_text(ENAMETOOLONG));
        return;
    }
    char path[PATH_SIZE];
    set_path(path, chosen);
    // The new file is read before the open document is let go.
    char reason[256];
    AvatarFileFacts facts;
    Avatar *opened = read_avatar_file(path, game_palette(), reason, sizeof(reason), &facts);
    if (!opened) {
        if (facts.other_picture && facts.other_picture->decoded)
            tell_picture_for_load_image(path, facts.other_picture->name);
        else
            tell_file_problem("Could not read the avatar file:", path, reason);
        return;
    }
    destroy_avatar(the_document().avatar);
    the_document().avatar = opened;
    set_path(the_document().path, path);
    the_document().stamp = facts.stamp;
    the_document().converted = !facts.avatar_sized;
    remember_avatar_file(path);
    refresh_menus();
    reset_editing_state();
    drop_selection();
    update_window_title();
    if (open_in_other_editor(path))
        tell_open_elsewhere(path);
}

int cmd_open(void) {
    end_stroke();
    if (!may_leave_document())
        return 1;
    char start[PATH_SIZE];
    start_folder_of(first_named(the_document().path, remembered_avatar_folder()),
                    last_picture_path(), start, sizeof(start));
    const char *chosen = ask_for_file(0, start, "Select Avatar File", editor_filters().avatars);
    if (chosen)
        open_path(chosen);
    return 1;
}

int cmd_open_recent(int i) {
    const char *entry = recent_avatar(i);
    if (!entry)
        return 1;
    end_stroke();
    char path[PATH_SIZE];
    set_path(path, entry);
    FileInfo info;
    if (!look_up_file(path, &info) && (errno == ENOENT || errno == ENOTDIR)) {
        // Told before anything is asked about the open avatar, which stays.
        tell_file_problem("The avatar file is no longer there:", path,
                          "It is taken off the Recent list.");
        forget_recent_avatar(i);
        refresh_menus();
        return 1;
    }
    return open_avatar_file(path);
}

int open_avatar_file(const char *path) {
    if (may_leave_document())
        open_path(path);
    return 1;
}

int open_named_avatar_file(const char *name) {
    char path[PATH_SIZE];
    if (!absolute_path(name, path, sizeof(path))) {
        tell_file_problem("Could not read the avatar file:", name, error_text(errno));
        return 1;
    }
    return open_avatar_file(path);
}

int cmd_save(void) {
    if (the_document().avatar)
        save();
    return 1;
}

int cmd_save_as(void) {
    if (the_document().avatar)
        save_as();
    return 1;
}

// Brings the picture at path in, and remembers it for the next Load Image.
// The picture is read first; then, when ask is set, the user chooses how it
// is fitted, dithered and matched (else the choice accepted last holds).
// With no avatar open, the picture starts a new one.
static void load_image_from(const char *chosen, int ask) {
    char path[PATH_SIZE];
    set_path(path, chosen);
    set_last_picture_path(path);
    std::unique_ptr<FaceSamples> samples(new (std::nothrow) FaceSamples);
    char reason[160];
    if (!samples) {
        tell_file_problem("Could not read the picture:", path, error_text(ENOMEM));
        return;
    }
    if (!read_face_samples(path, samples.get(), reason, sizeof(reason))) {
        tell_file_problem("Could not read the picture:", path, reason);
        return;
    }
    remember_picture_file(path);
    ImportChoice choice = remembered_import_choice;
    if (ask && !import_question(samples.get(), game_palette(), &choice))
        return;
    if (!the_document().avatar)
        start_blank_avatar();
    if (!the_document().avatar)
        return;
    UndoGuard step;
    match_face(samples->face[choice.fit], choice, game_palette(), current_face_bitmap());
}

int cmd_load_image(void) {
    if (!the_document().avatar)
        return 1;
    end_stroke();
    char start[PATH_SIZE];
    start_folder_of(first_named(last_picture_path(), remembered_picture_folder()),
                    the_document().path, start, sizeof(start));
    const char *chosen = ask_for_file(0, start, "Select Image File", editor_filters().pictures);
    if (chosen)
        load_image_from(chosen, 1);
    drop_selection();
    return 1;
}

int load_image_file(const char *path) {
    end_stroke();
    load_image_from(path, 0);
    drop_selection();
    return 1;
}

int cmd_exit(void) {
    // One question: with unsaved changes, what to do with them (Cancel
    // stays); without, whether to quit.
    if (the_document().avatar && document_modified()) {
        if (!may_leave_document())
            return 1;
    } else if (!ask_want_to_quit()) {
        return 1;
    }
    set_quit_requested(1);
    return 1;
}

int close_window(void) {
    // Closing the window is meant, unlike a stray Esc: only changes are asked about.
    if (the_document().avatar && document_modified() && !may_leave_document())
        return 1;
    set_quit_requested(1);
    return 1;
}
