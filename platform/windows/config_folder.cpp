#include "platform/config_folder.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"

const char *const SETTINGS_FILE_NAME = "settings.ini";

static int fail(char *reason, size_t reason_size, const char *path, const char *why) {
    if (reason && reason_size)
        snprintf(reason, reason_size, "%s: %s", path, why);
    return 0;
}

int user_config_folder(char *path, size_t size, char *reason, size_t reason_size) {
    // The roaming application data folder: settings follow the user.
    const wchar_t *base = _wgetenv(L"APPDATA");
    if (!base || !base[0])
        return fail(reason, reason_size, "%APPDATA%", "the folder is not known");
    std::wstring wide = std::wstring(base) + L"\\zarvo-avatar-editor";
    std::string folder;
    if (!wide_to_utf8(wide.c_str(), wide.size(), &folder))
        return fail(reason, reason_size, "%APPDATA%", "the folder's name cannot be read");
    if (!CreateDirectoryW(wide.c_str(), NULL) && GetLastError() != ERROR_ALREADY_EXISTS)
        return fail(reason, reason_size, folder.c_str(),
                    strerror(errno_for_system_error(GetLastError())));
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return fail(reason, reason_size, folder.c_str(), "it is not a folder");
    if (folder.size() >= size)
        return fail(reason, reason_size, folder.c_str(), "its name is too long");
    memcpy(path, folder.c_str(), folder.size() + 1);
    return 1;
}
