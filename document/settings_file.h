// The editor's settings kept between runs: a small text file of "key=value"
// lines under a first line that names it, read like any file a user could
// have damaged and written whole or not at all.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include "document/path_limit.h"

enum {
    RECENT_MAX = 8,
    SETTINGS_SCALE_MAX = 4, // the largest window scale
    // Larger is no settings file of this editor: eight escaped paths and a
    // few numbers stay far below.
    SETTINGS_FILE_MAX = 256 * 1024,
    SETTINGS_UNSET = -1
};

struct Settings {
    int scale = SETTINGS_UNSET; // the window's scale, 1 to 4
    int grid = SETTINGS_UNSET;  // 0 or 1
    int left_colour = SETTINGS_UNSET;
    int right_colour = SETTINGS_UNSET;
    // Folders end with their separator; empty when none is remembered.
    char avatar_folder[PATH_SIZE] = "";
    char picture_folder[PATH_SIZE] = "";
    // The avatars opened or saved last, the newest first.
    int recent_count = 0;
    char recent[RECENT_MAX][PATH_SIZE] = {};
    // The lines under the first one as the file had them: comments, empty
    // lines and keys of a newer editor are written back where they were, and
    // each key of this editor takes the place of its first line.
    std::vector<std::string> lines;
};

enum SettingsRead {
    SETTINGS_READ,    // in settings
    SETTINGS_MISSING, // no file yet: the first start
    SETTINGS_IGNORED, // a damaged, foreign or unreadable file; reason tells why
};

// Reads the settings from data: 1 with them in settings; 0 with the reason
// (and settings as they were) when the text is damaged or not this editor's.
// Keys it does not know are passed over, and kept with the comments for the
// next write; entries past the eighth Recent one are dropped.
int parse_settings(const unsigned char *data, size_t size, Settings *settings, char *reason,
                   size_t reason_size);
// The text of the settings file for settings.
std::string format_settings(const Settings &settings);

// Reads the settings file at path, refusing anything that is not a regular
// file of at most SETTINGS_FILE_MAX bytes without waiting on it, and a link
// to a file that is not there.
SettingsRead read_settings_file(const char *path, Settings *settings, char *reason,
                                size_t reason_size);
// Writes the settings file at path all at once: a failed write leaves the
// old file whole. 1, or 0 with the reason.
int write_settings_file(const char *path, const Settings &settings, char *reason,
                        size_t reason_size);

// Moves a settings file that was not used out of the way, to path with
// ".damaged" added (replacing an older one): the link itself where it is a
// link. So a fresh file is never written over it, nor through it. 1 with the
// name it has now in kept_as; 0 with the reason.
int set_aside_settings_file(const char *path, char *kept_as, size_t kept_size, char *reason,
                            size_t reason_size);

// Puts path first in the Recent list, once, dropping the oldest past eight.
void add_recent(Settings *settings, const char *path);
// Takes entry i out of the Recent list.
void remove_recent(Settings *settings, int i);
