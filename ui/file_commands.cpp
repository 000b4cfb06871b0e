#include "ui/file_commands.h"

#include <allegro.h>
#include <stdio.h>
#include <string.h>

#include "app/session.h"
#include "document/avatar.h"
#include "document/history.h"
#include "document/palette_match.h"
#include "document/picture_read.h"
#include "document/png_picture.h"
#include "editing/selection.h"
#include "ui/menus.h"
#include "ui/prompts.h"

static void set_path(char *field, const char *path) {
    snprintf(field, PATH_SIZE, "%s", path);
}

// Writes the avatar to avatar_path with the extension forced to ".pcx".
// 1 only when the file was written; then the document is clean.
static int save_to_avatar_path(void) {
    replace_extension(session.avatar_path, session.avatar_path, "pcx", PATH_SIZE);
    char reason[128] = "";
    if (!write_avatar_file(session.avatar, session.game_palette, session.avatar_path, reason,
                           sizeof(reason))) {
        tell_file_problem("Could not write the avatar file:", session.avatar_path, reason);
        return 0;
    }
    session.modified = 0;
    session.change_count = 0;
    update_window_title();
    return 1;
}

// Save As: asks for a path, then saves there. 1 only when written.
static int save_as(void) {
    const char *chosen =
        ask_for_file(1, session.avatar_path, "Save Avatar As", session.avatar_filters);
    if (!chosen)
        return 0;
    char previous[PATH_SIZE];
    set_path(previous, session.avatar_path);
    set_path(session.avatar_path, chosen);
    // The dialog asked about the name as chosen; with its extension forced to
    // ".pcx" it may name another file that is already there.
    replace_extension(session.avatar_path, session.avatar_path, "pcx", PATH_SIZE);
    int forced_onto_other_file =
        strcmp(session.avatar_path, chosen) != 0 && exists(session.avatar_path);
    if (!forced_onto_other_file || ask_replace_file(session.avatar_path)) {
        if (save_to_avatar_path())
            return 1;
    }
    // The document still belongs to its old file, if it had one.
    set_path(session.avatar_path, previous);
    update_window_title();
    return 0;
}

// Save: to the avatar's own file, or through Save As when it has none.
static int save(void) {
    if (!session.avatar_path[0])
        return save_as();
    return save_to_avatar_path();
}

// Asks about unsaved changes before the document is let go. 1 when the
// command may go on: the changes were saved or the user discarded them.
static int may_leave_document(void) {
    if (!session.avatar || !session.modified)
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

int cmd_new(void) {
    if (!may_leave_document())
        return 1;
    destroy_avatar(session.avatar);
    session.avatar = create_blank_avatar();
    reset_editing_state();
    drop_selection();
    session.avatar_path[0] = 0;
    update_window_title();
    refresh_menus();
    return 1;
}

// Reads the avatar at path and makes it the open document; the open one is
// kept when the file cannot be read.
static void open_path(const char *chosen) {
    char path[PATH_SIZE];
    set_path(path, chosen);
    // The new file is read before the open document is let go.
    char reason[128];
    Avatar *opened = read_avatar_file(path, session.game_palette, reason, sizeof(reason));
    if (!opened) {
        tell_file_problem("Could not read the avatar file:", path, reason);
        return;
    }
    destroy_avatar(session.avatar);
    session.avatar = opened;
    set_path(session.avatar_path, path);
    refresh_menus();
    reset_editing_state();
    drop_selection();
    update_window_title();
}

int cmd_open(void) {
    if (!may_leave_document())
        return 1;
    const char *chosen =
        ask_for_file(0, session.avatar_path, "Select Avatar File", session.avatar_filters);
    if (chosen)
        open_path(chosen);
    return 1;
}

int open_avatar_file(const char *path) {
    if (may_leave_document())
        open_path(path);
    return 1;
}

int cmd_save(void) {
    if (session.avatar)
        save();
    return 1;
}

int cmd_save_as(void) {
    if (session.avatar)
        save_as();
    return 1;
}

// Draws a picture over the whole current frame, scaled to fit, matched to the
// game palette, index 0 see-through.
static void import_picture(BITMAP *picture, const RGB *picture_palette) {
    before_change();
    remap_to_palette(picture, picture_palette, session.game_palette);
    BITMAP *frame = session.avatar->frames[session.current_frame];
    clear_bitmap(frame);
    stretch_sprite(frame, picture, 0, 0, frame->w, frame->h);
}

// Reads the picture at path: PNG through its own checked reader, the other
// formats through the editor's own. None when it cannot be read, with reason
// set when there is one to tell.
static BITMAP *read_picture(const char *path, RGB *picture_palette, char *reason,
                            size_t reason_size) {
    reason[0] = 0;
    if (is_png_path(path)) {
        memcpy(picture_palette, session.game_palette, sizeof(PALETTE));
        return read_png_picture(path, session.game_palette, reason, reason_size);
    }
    return read_picture_file(path, picture_palette, reason, reason_size);
}

int cmd_load_image(void) {
    if (!session.avatar)
        return 1;
    const char *chosen =
        ask_for_file(0, session.image_path, "Select Image File", session.image_filters);
    if (chosen) {
        char path[PATH_SIZE];
        set_path(path, chosen);
        PALETTE picture_palette;
        char reason[160];
        BITMAP *picture = read_picture(path, picture_palette, reason, sizeof(reason));
        if (picture) {
            import_picture(picture, picture_palette);
            destroy_bitmap(picture);
        } else {
            tell_file_problem("Could not read the picture:", path, reason[0] ? reason : NULL);
        }
        set_path(session.image_path, path);
    }
    drop_selection();
    return 1;
}

int cmd_exit(void) {
    if (!ask_want_to_quit())
        return 1;
    if (!may_leave_document())
        return 1;
    session.quit_requested = 1;
    return 1;
}
