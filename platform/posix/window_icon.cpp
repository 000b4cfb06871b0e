#include "platform/window_icon.h"

#include <allegro.h>
// Allegro's X11 window, for the icon property that window managers read.
#include <xalleg.h>
#include <X11/Xatom.h>

#include <vector>

void set_window_icon(const uint32_t *argb, int width, int height) {
    if (!_xwin.display || _xwin.wm_window == None || width <= 0 || height <= 0)
        return;
    // _NET_WM_ICON: width, height, then the pixels, each in a long of 32 bits.
    std::vector<unsigned long> data;
    data.reserve(2 + (size_t)width * (size_t)height);
    data.push_back((unsigned long)width);
    data.push_back((unsigned long)height);
    for (int i = 0; i < width * height; i++)
        data.push_back(argb[i]);
    XLOCK();
    Atom icon = XInternAtom(_xwin.display, "_NET_WM_ICON", False);
    XChangeProperty(_xwin.display, _xwin.wm_window, icon, XA_CARDINAL, 32, PropModeReplace,
                    (const unsigned char *)data.data(), (int)data.size());
    XFlush(_xwin.display);
    XUNLOCK();
}
