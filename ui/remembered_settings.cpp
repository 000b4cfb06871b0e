#include "ui/remembered_settings.h"

#include <allegro.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "document/document.h"
#include "screen/view.h"
#include "document/palette_match.h"
#include "document/readable_name.h"
#include "document/settings_file.h"
#include "editing/colours.h"
#include "platform/config_folder.h"
#include "screen/window_scale.h"
#include "ui/prompts.h"
#include "ui/start_folder.h"

static_assert((int)SETTINGS_SCALE_MAX == (int)MAX_WINDOW_SCALE,
              "the settings keep every window scale");

namespace {

Settings remembered;
// The settings file's path; "" when the configuration folder is not there.
char settings_path[PATH_SIZE];
// The text last read or written, so that nothing unchanged is written.
std::string last_written;
int first_start;

// Why the settings are not in use, told once over the window.
char notice_what[PROMPT_TEXT_SIZE];
char notice_path[PATH_SIZE];
char notice_reason[PROMPT_TEXT_SIZE];
int notice_pending;
int write_failure_told;

void set_notice(const char *what, const char *path, const char *reason) {
    snprintf(notice_what, sizeof(notice_what), "%s", what);
    snprintf(notice_path, sizeof(notice_path), "%s", path);
    snprintf(notice_reason, sizeof(notice_reason), "%s", reason);
    notice_pending = 1;
}

// The grid and colours as the editor has them now.
void take_from_editor(void) {
    remembered.grid = the_view().show_grid ? 1 : 0;
    remembered.left_colour = left_colour() & 255;
    remembered.right_colour = right_colour() & 255;
}

// Ticks the grid and colours have stayed as they are, and as they were.
int steady_ticks;
int seen_grid = -1, seen_left = -1, seen_right = -1;
enum { STEADY_TICKS = 30, RECENT_NAME_LETTERS = 32 };

// A settings file the editor could not use is kept under another name
// before a fresh one is written; where it cannot be moved, nothing is
// written this time.
void set_aside_unused_file(const char *why) {
    char kept_as[PATH_SIZE], reason[PROMPT_TEXT_SIZE];
    if (set_aside_settings_file(settings_path, kept_as, sizeof(kept_as), reason, sizeof(reason))) {
        // The path as it was, which fits the message where the new one may not.
        char what[PROMPT_TEXT_SIZE];
        snprintf(what, sizeof(what), "Settings set aside as %s:", get_filename(kept_as));
        set_notice(what, settings_path, why);
        return;
    }
    set_notice("The editor's settings were ignored:", settings_path, why);
    settings_path[0] = 0;
}

} // namespace

void load_remembered_settings(void) {
    remembered = Settings();
    settings_path[0] = 0;
    last_written.clear();
    first_start = 1;
    notice_pending = 0;
    write_failure_told = 0;
    char folder[PATH_SIZE], reason[PROMPT_TEXT_SIZE];
    if (!user_config_folder(folder, sizeof(folder), reason, sizeof(reason))) {
        set_notice("The editor's settings cannot be kept:", "", reason);
        return;
    }
    if (snprintf(settings_path, sizeof(settings_path), "%s/%s", folder, SETTINGS_FILE_NAME) >=
        (int)sizeof(settings_path)) {
        settings_path[0] = 0;
        return;
    }
    Settings read;
    switch (read_settings_file(settings_path, &read, reason, sizeof(reason))) {
    case SETTINGS_READ:
        remembered = read;
        last_written = format_settings(read);
        first_start = 0;
        break;
    case SETTINGS_MISSING:
        break;
    case SETTINGS_IGNORED:
        set_aside_unused_file(reason);
        break;
    }
}

int remembered_window_scale(void) {
    return remembered.scale == SETTINGS_UNSET ? 0 : remembered.scale;
}

void apply_remembered_settings(void) {
    if (remembered.grid != SETTINGS_UNSET)
        the_view().show_grid = remembered.grid;
    set_left_colour(remembered.left_colour != SETTINGS_UNSET
                        ? remembered.left_colour
                        : darkest_palette_colour(game_palette()));
    set_right_colour(remembered.right_colour != SETTINGS_UNSET ? remembered.right_colour : 0);
    seen_grid = the_view().show_grid;
    seen_left = left_colour();
    seen_right = right_colour();
    steady_ticks = 0;
}

void tell_settings_notice(void) {
    if (!notice_pending)
        return;
    notice_pending = 0;
    if (notice_path[0])
        tell_file_problem(notice_what, notice_path, notice_reason);
    else
        tell_problem(notice_what, notice_reason);
}

void save_remembered_settings(void) {
    if (!settings_path[0])
        return;
    take_from_editor();
    std::string text = format_settings(remembered);
    if (text == last_written)
        return;
    char reason[PROMPT_TEXT_SIZE] = "";
    if (!write_settings_file(settings_path, remembered, reason, sizeof(reason))) {
        if (!write_failure_told) {
            write_failure_told = 1;
            tell_file_problem("Could not write the editor's settings:", settings_path, reason);
        }
        return;
    }
    last_written = text;
}

void remember_window_scale(void) {
    remembered.scale = window_scale();
    save_remembered_settings();
}

void keep_settings_current(void) {
    if (the_view().show_grid != seen_grid || left_colour() != seen_left ||
        right_colour() != seen_right) {
        seen_grid = the_view().show_grid;
        seen_left = left_colour();
        seen_right = right_colour();
        steady_ticks = 0;
        return;
    }
    // Written once, after the change has held a moment.
    if (steady_ticks < STEADY_TICKS && ++steady_ticks == STEADY_TICKS)
        save_remembered_settings();
}

int settings_write_waiting(void) {
    return steady_ticks < STEADY_TICKS;
}

void remember_avatar_file(const char *path) {
    add_recent(&remembered, path);
    start_folder_of(path, "", remembered.avatar_folder, sizeof(remembered.avatar_folder));
    save_remembered_settings();
}

void remember_picture_file(const char *path) {
    start_folder_of(path, "", remembered.picture_folder, sizeof(remembered.picture_folder));
    save_remembered_settings();
}

const char *remembered_avatar_folder(void) {
    return remembered.avatar_folder;
}

const char *remembered_picture_folder(void) {
    return remembered.picture_folder;
}

int recent_avatar_count(void) {
    return remembered.recent_count;
}

const char *recent_avatar(int i) {
    return i >= 0 && i < remembered.recent_count ? remembered.recent[i] : NULL;
}

void forget_recent_avatar(int i) {
    remove_recent(&remembered, i);
    save_remembered_settings();
}

static void recent_label(int i, char *text, size_t size) {
    const char *path = recent_avatar(i);
    char name[PATH_SIZE];
    readable_name(path ? get_filename(path) : "", name, sizeof(name));
    // A long name is cut, so that the menu stays inside the window.
    if (ustrlen(name) > RECENT_NAME_LETTERS)
        snprintf(name + uoffset(name, RECENT_NAME_LETTERS - 3), 4, "...");
    // '&' in a name would mark a letter of its own; a tab would start the
    // item's key text, and shows as the replacement sign.
    std::string shown;
    for (const char *p = name; *p; p++)
        if (*p == '&')
            shown += "&&";
        else if ((unsigned char)*p < 0x20)
            shown += "\xEF\xBF\xBD";
        else
            shown += *p;
    snprintf(text, size, "&%d %s", i + 1, shown.c_str());
}

const RunTimeItems recent_avatar_items = {recent_avatar_count, recent_label};
