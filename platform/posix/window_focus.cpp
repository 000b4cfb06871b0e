#include "platform/window_focus.h"

#include <allegro.h>
#include <xalleg.h>

// The window holds the focus it took, until the pointer comes over it.
static volatile int keys_taken = 0;

// The pointer lies in the window, which is shown.
static int pointer_in_window(Display *d, Window window) {
    Window root, child;
    int root_x, root_y, x, y;
    unsigned int mask;
    return XQueryPointer(d, DefaultRootWindow(d), &root, &child, &root_x, &root_y, &x, &y, &mask) &&
           child == window;
}

void take_keys_for_new_window(void) {
    Display *d = _xwin.display;
    if (!d || _xwin.wm_window == None)
        return;
    XLOCK();
    Window focus;
    int revert;
    XGetInputFocus(d, &focus, &revert);
    XWindowAttributes shown;
    // A focus held by a window means someone hands out the keys.
    if ((focus == PointerRoot || focus == None) && !pointer_in_window(d, _xwin.wm_window) &&
        XGetWindowAttributes(d, _xwin.wm_window, &shown) && shown.map_state == IsViewable) {
        keys_taken = 1;
        XSetInputFocus(d, _xwin.wm_window, RevertToPointerRoot, CurrentTime);
        XFlush(d);
    }
    XUNLOCK();
}

void pointer_changed_for_keys(void) {
    if (!keys_taken || !mouse_on_screen() || !_xwin.display)
        return;
    keys_taken = 0;
    XLOCK();
    XSetInputFocus(_xwin.display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XFlush(_xwin.display);
    XUNLOCK();
}
