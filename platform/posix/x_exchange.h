// The editor's own connection to the X server, beside the library's: a
// hidden window of its own owns the clipboard and takes dropped files, so
// the library's event loop never has to know of either. Used from the main
// thread only.
#pragma once

#include <X11/Xlib.h>
#include <stddef.h>
#include <stdint.h>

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

// How long a wait may last: until deadline (on monotonic_now's clock), and
// only while still_wanted, when given, says 1; it is asked every few
// milliseconds, so that the user can give up at once.
struct XWaitLimit {
    uint64_t deadline;
    int (*still_wanted)(void);
};
// The limit timeout_ms from now, which nobody gives up.
XWaitLimit x_wait_limit_ms(int timeout_ms);

enum XWaitResult { X_WAIT_DONE, X_WAIT_TIMED_OUT, X_WAIT_GIVEN_UP };

// Waits within limit for an event that wanted accepts, handling every other
// one meanwhile.
typedef int (*XEventWanted)(const XEvent *event, const void *what);
XWaitResult x_exchange_wait(XEventWanted wanted, const void *what, XEvent *event,
                            const XWaitLimit &limit);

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
    X_FETCH_GIVEN_UP,  // the wait was given up
};

// What a selection's owner gave: its type and items, each item's bytes at
// the width its format says (8, 16 or 32 bits, in this machine's order).
struct XSelectionData {
    Atom type;
    int format;
    std::vector<unsigned char> bytes;
};

// Asks the owner of selection for it as target, the answer to go into
// property of the hidden window, and waits within limit for the answer:
// done with the property the owner wrote (None when it refused). An answer
// to another request, an earlier one given up, is passed over.
XWaitResult x_convert_selection(Atom selection, Atom target, Atom property, Time time,
                                const XWaitLimit &limit, Atom *written);

// Asks the owner of selection for it as target and waits for the answer,
// also when it comes in increments, handling every other event meanwhile;
// the whole within limit. Each request has a property of its own, so what
// an owner sends after the editor stopped waiting never mixes with a later
// request's answer.
XFetchResult x_fetch_selection(Atom selection, Atom target, Time time, size_t max_bytes,
                               const XWaitLimit &limit, XSelectionData *data);
