/*
 * The Windows side of where data lies and how start-up errors appear: no share folders, paths with
 * backslashes, and a message box.
 */
#include "platform/data_places.h"

#include <allegro.h>
#include <winalleg.h>

#include <string>

#include "platform/windows/wide_text.h"

int has_share_folders(void) {
    return 0;
}

void to_system_path_form(char *path) {
    for (char *p = path; *p; p++)
        if (*p == '/')
            *p = '\\';
}

void show_start_error(const char *text) {
    std::wstring wide, title;
    // Text that cannot be converted still gets a general message.
    if (!utf8_to_wide(text, &wide))
        wide = L"The program cannot start.";
    utf8_to_wide("Zarvo Avatar Editor", &title);
    MessageBoxW(win_get_window(), wide.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}
