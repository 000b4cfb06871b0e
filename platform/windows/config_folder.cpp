/*
 * Finds the folder for the user's settings below the roaming application data, creates it if it is
 * missing and hands its path back as UTF-8. A failing step writes a reason that names the folder
 * and returns 0, and path is filled in only once every check has passed.
 */
#include "platform/config_folder.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "platform/error_text.h"
#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"

const char *const SETTINGS_FILE_NAME = "settings.ini";

static int fail(char *reason, size_t reason_size, const char *path, const char *why) {
    if (reason && reason_size)
        snprintf(reason, reason_size, "%s: %s", path, why);
    return 0;
}

// The roaming application data folder, as the system knows it for the user
// (the environment may name another or none): settings follow the user.
static int roaming_app_data(std::wstring *folder) {
    wchar_t *known = NULL;
    HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, NULL, &known);
    int found = SUCCEEDED(result) && known && known[0];
    if (found)
        *folder = known;
    // Freed on failure too: the system call asks for that, and freeing NULL does nothing.
    CoTaskMemFree(known);
    return found;
}

int user_config_folder(char *path, size_t size, char *reason, size_t reason_size) {
    std::wstring wide;
    if (!roaming_app_data(&wide))
        return fail(reason, reason_size, "The roaming application data folder",
                    "the system does not know it");
    wide += L"\\zarvo-avatar-editor";
    std::string folder;
    // Converted before the folder is made, so that the later failures can name it.
    if (!wide_to_utf8(wide.c_str(), wide.size(), &folder))
        return fail(reason, reason_size, "The roaming application data folder",
                    "its name cannot be read");
    if (!CreateDirectoryW(wide.c_str(), NULL) && GetLastError() != ERROR_ALREADY_EXISTS)
        return fail(reason, reason_size, folder.c_str(),
                    error_text(errno_for_system_error(GetLastError())));
    // ERROR_ALREADY_EXISTS also comes back when a plain file has this name, so the attributes
    // decide.
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return fail(reason, reason_size, folder.c_str(), "it is not a folder");
    // The ending zero needs room too: a size of 40 takes a name of at most 39 bytes.
    if (folder.size() >= size)
        return fail(reason, reason_size, folder.c_str(), "its name is too long");
    memcpy(path, folder.c_str(), folder.size() + 1);
    return 1;
}
