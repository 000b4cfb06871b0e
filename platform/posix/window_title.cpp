// Under X11 Allegro sets only the old ASCII title (WM_NAME), cut to 127
// bytes. Window managers of today read _NET_WM_NAME, which takes UTF-8.
#include "platform/window_title.h"

#include <allegro.h>
#include <string.h>
#include <xalleg.h>

void set_window_title_utf8(const char *title) {
    set_window_title(title);
    if (!_xwin.display || _xwin.wm_window == None)
        return;
    XLOCK();
    Atom name = XInternAtom(_xwin.display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(_xwin.display, "UTF8_STRING", False);
    XChangeProperty(_xwin.display, _xwin.wm_window, name, utf8, 8, PropModeReplace,
                    (const unsigned char *)title, (int)strlen(title));
    XFlush(_xwin.display);
    XUNLOCK();
}

WindowTitleLayout window_title_layout(void) {
    return TITLE_PROGRAM_FIRST;
}
