#include "platform/window_title.h"

#include <allegro.h>
#include <winalleg.h>

enum { TITLE_UNITS = 512 };

void set_window_title_utf8(const char *title) {
    wchar_t wide[TITLE_UNITS];
    HWND window = win_get_window();
    if (window && MultiByteToWideChar(CP_UTF8, 0, title, -1, wide, TITLE_UNITS) > 0)
        SetWindowTextW(window, wide);
    else
        set_window_title(title);
}
