// The editor's own connection to the X server, beside the library's: a
// hidden window of its own owns the clipboard and takes dropped files, so
// the library's event loop never has to know of either. Used from the main
// thread only.
#pragma once

#include <X11/Xlib.h>
#include <stddef.h>

#include <vector>

struct XExchange {
    Display *display;
    Window window;        // hidden, never mapped
    Window editor_window; // the library's top-level window
};

// The connection, opened on the first call once the library's window is
// open; none before, and when the display cannot be reached.
XExchange *x_exchange(void);

// An atom of the connection by its name.
Atom x_atom(const char *name);

// Each event the connection gets is handed to every handler, in the order
// they were added, except the one a wait below is waiting for.
typedef void (*XExchangeHandler)(XEvent *event);
void x_exchange_add_handler(XExchangeHandler handler);

// Handles every event that has already come, without waiting.
void x_exchange_pump(void);

// Waits at most timeout_ms for an event that wanted accepts, handling every
// other one meanwhile. 1 with the event; 0 on time-out.
typedef int (*XEventWanted)(const XEvent *event, const void *what);
int x_exchange_wait(XEventWanted wanted, const void *what, XEvent *event, int timeout_ms);

// A time stamp of the server's clock for now, for owning a selection.
Time x_server_time(void);

// 1 when an X error has come back for a request of this connection since
// the last call: a window that went away, a property too large.
int x_exchange_failed(void);

enum XFetchResult {
    X_FETCH_OK,
    X_FETCH_REFUSED,   // the owner had no such thing to give
    X_FETCH_TIMED_OUT, // the owner did not answer in time
    X_FETCH_TOO_LARGE, // more than the bytes allowed
};

// What a selection's owner gave: its type and items, each item's bytes at
// the width its format says (8, 16 or 32 bits, in this machine's order).
struct XSelectionData {
    Atom type;
    int format;
    std::vector<unsigned char> bytes;
};

// Asks the owner of selection for it as target, the answer to go into
// property of the hidden window, and waits for the answer. 1 with the
// property the owner wrote (None when it refused); 0 on time-out.
int x_convert_selection(Atom selection, Atom target, Atom property, Time time, int timeout_ms,
                        Atom *written);

// Asks the owner of selection for it as target and waits for the answer,
// also when it comes in increments, handling every other event meanwhile.
// Each step may take timeout_ms, the whole at most a few of those.
XFetchResult x_fetch_selection(Atom selection, Atom target, Time time, size_t max_bytes,
                               int timeout_ms, XSelectionData *data);
