// Where this user's settings for the editor are kept between runs.
#pragma once

#include <stddef.h>

// The editor's folder in the user's configuration folder:
// $XDG_CONFIG_HOME/zarvo-avatar-editor (else ~/.config/zarvo-avatar-editor)
// on POSIX, zarvo-avatar-editor in the roaming application data folder that
// Windows knows for the user, made (for this user only) when missing. 1 with
// its path; 0 with the reason.
int user_config_folder(char *path, size_t size, char *reason, size_t reason_size);

// The name of the settings file inside that folder.
extern const char *const SETTINGS_FILE_NAME;
