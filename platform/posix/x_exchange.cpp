#include "platform/posix/x_exchange.h"

#include <allegro.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <xalleg.h>
#include <X11/Xatom.h>

#include "platform/monotonic_clock.h"
#include "platform/posix/sleep_wakers.h"

namespace {

XExchange connection;
int tried;
XExchangeHandler handlers[4];
int handler_count;

// Errors of this connection's requests are expected (a requestor's window
// may be gone by the time it is answered) and only noted; the library's
// connection keeps the handler it had.
XErrorHandler previous_error_handler;
volatile int error_seen;

int note_error(Display *display, XErrorEvent *error) {
    if (display == connection.display) {
        error_seen = 1;
        return 0;
    }
    return previous_error_handler ? previous_error_handler(display, error) : 0;
}

void dispatch(XEvent *event) {
    for (int i = 0; i < handler_count; i++)
        handlers[i](event);
}

int64_t ms_left(uint64_t deadline) {
    uint64_t now = monotonic_now();
    if (now >= deadline)
        return 0;
    return (int64_t)((deadline - now + 999999) / 1000000);
}

struct PropertyChange {
    Window window;
    Atom property;
    int state;
};

int is_property_change(const XEvent *event, const void *what) {
    const PropertyChange *p = (const PropertyChange *)what;
    return event->type == PropertyNotify && event->xproperty.window == p->window &&
           event->xproperty.atom == p->property && event->xproperty.state == p->state;
}

struct SelectionAnswer {
    Window requestor;
    Atom selection;
    Atom target;
    Atom property;
    Time time;
};

// The answer to this request: an earlier one's, late, names another
// property or (a refusal) another time, where the owner tells the time.
int is_selection_answer(const XEvent *event, const void *what) {
    const SelectionAnswer *a = (const SelectionAnswer *)what;
    const XSelectionEvent &e = event->xselection;
    return event->type == SelectionNotify && e.requestor == a->requestor &&
           e.selection == a->selection && e.target == a->target &&
           (e.property == a->property || e.property == None) &&
           (e.time == a->time || e.time == CurrentTime || a->time == CurrentTime);
}

size_t item_width(int format) {
    return format == 32 ? 4 : format == 16 ? 2 : 1;
}

// Appends the property's items to data and deletes it. 0 when it is gone,
// does not fit max_bytes in all, or could not be read.
XFetchResult take_property(Atom property, size_t max_bytes, XSelectionData *data) {
    Display *d = connection.display;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *items = NULL;
    // The size first, so that nothing too large is ever fetched.
    if (XGetWindowProperty(d, connection.window, property, 0, 0, False, AnyPropertyType, &type,
                           &format, &count, &after, &items) != Success)
        return X_FETCH_REFUSED;
    if (items)
        XFree(items);
    if (type == None)
        return X_FETCH_REFUSED;
    if (data->bytes.size() > max_bytes || after > max_bytes - data->bytes.size()) {
        XDeleteProperty(d, connection.window, property);
        return X_FETCH_TOO_LARGE;
    }
    data->type = type;
    data->format = format;
    // In pieces of at most 1 MB: the server hands over no more in one reply
    // than the request asks, counted in 32-bit units.
    long offset = 0;
    const long piece = 256 * 1024;
    do {
        items = NULL;
        if (XGetWindowProperty(d, connection.window, property, offset, piece, False,
                               AnyPropertyType, &type, &format, &count, &after,
                               &items) != Success ||
            type != data->type || format != data->format) {
            if (items)
                XFree(items);
            XDeleteProperty(d, connection.window, property);
            return X_FETCH_REFUSED;
        }
        size_t width = item_width(format);
        if (count > (max_bytes - data->bytes.size()) / width) {
            XFree(items);
            XDeleteProperty(d, connection.window, property);
            return X_FETCH_TOO_LARGE;
        }
        // Xlib hands items of 32 bits over as longs.
        if (format == 8)
            data->bytes.insert(data->bytes.end(), items, items + count);
        for (unsigned long i = 0; format != 8 && i < count; i++) {
            if (format == 32) {
                uint32_t v = (uint32_t)((unsigned long *)items)[i];
                const unsigned char *b = (const unsigned char *)&v;
                data->bytes.insert(data->bytes.end(), b, b + 4);
            } else {
                uint16_t v = (uint16_t)((unsigned short *)items)[i];
                const unsigned char *b = (const unsigned char *)&v;
                data->bytes.insert(data->bytes.end(), b, b + 2);
            }
        }
        XFree(items);
        offset += (long)(count * width / 4);
    } while (after > 0 && count > 0);
    XDeleteProperty(d, connection.window, property);
    return X_FETCH_OK;
}

} // namespace

XExchange *x_exchange(void) {
    if (tried)
        return connection.display ? &connection : NULL;
    // Only beside the library's own window, on its display; a program
    // without one (the tests of the editor's logic) never reaches a server.
    if (!_xwin.display || _xwin.wm_window == None)
        return NULL;
    tried = 1;
    Display *d = XOpenDisplay(DisplayString(_xwin.display));
    if (!d)
        return NULL;
    previous_error_handler = XSetErrorHandler(note_error);
    connection.display = d;
    XSetWindowAttributes attributes;
    attributes.event_mask = PropertyChangeMask;
    connection.window = XCreateWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, CopyFromParent,
                                      InputOnly, CopyFromParent, CWEventMask, &attributes);
    connection.editor_window = _xwin.wm_window;
    XFlush(d);
    // Another program asking for the clipboard or dropping a file wakes the
    // editor from its idle sleep.
    wake_sleep_on_input_of(ConnectionNumber(d));
    return &connection;
}

Atom x_atom(const char *name) {
    return connection.display ? XInternAtom(connection.display, name, False) : None;
}

void x_exchange_add_handler(XExchangeHandler handler) {
    for (int i = 0; i < handler_count; i++)
        if (handlers[i] == handler)
            return;
    if (handler_count < (int)(sizeof(handlers) / sizeof(handlers[0])))
        handlers[handler_count++] = handler;
}

void x_exchange_pump(void) {
    Display *d = connection.display;
    if (!d)
        return;
    // XPending only looks at what the server has sent; it does not wait.
    while (XPending(d)) {
        XEvent event;
        XNextEvent(d, &event);
        dispatch(&event);
    }
}

XWaitLimit x_wait_limit_ms(int timeout_ms) {
    return XWaitLimit{monotonic_now() + (uint64_t)timeout_ms * (MONOTONIC_TICKS_PER_SECOND / 1000),
                      NULL};
}

XWaitResult x_exchange_wait(XEventWanted wanted, const void *what, XEvent *event,
                            const XWaitLimit &limit) {
    Display *d = connection.display;
    if (!d)
        return X_WAIT_TIMED_OUT;
    // The user is asked this often whether the wait is still wanted.
    const int64_t ASK_EVERY_MS = 20;
    for (;;) {
        if (limit.still_wanted && !limit.still_wanted())
            return X_WAIT_GIVEN_UP;
        // Looked at event by event: an owner that never stops sending
        // is not waited on past the limit either.
        while (XPending(d)) {
            if (monotonic_now() >= limit.deadline)
                return X_WAIT_TIMED_OUT;
            XNextEvent(d, event);
            if (wanted(event, what))
                return X_WAIT_DONE;
            dispatch(event);
        }
        int64_t left = ms_left(limit.deadline);
        if (left <= 0)
            return X_WAIT_TIMED_OUT;
        if (limit.still_wanted && left > ASK_EVERY_MS)
            left = ASK_EVERY_MS;
        struct pollfd fd = {ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, (int)left);
    }
}

Time x_server_time(void) {
    Display *d = connection.display;
    if (!d)
        return CurrentTime;
    // Appending nothing to a property of our own makes the server tell its
    // time in the change notice.
    PropertyChange change = {connection.window, x_atom("ZARVO_SERVER_TIME"), PropertyNewValue};
    XChangeProperty(d, connection.window, change.property, XA_INTEGER, 8, PropModeAppend, NULL, 0);
    XEvent event;
    if (x_exchange_wait(is_property_change, &change, &event, x_wait_limit_ms(1000)) == X_WAIT_DONE)
        return event.xproperty.time;
    return CurrentTime;
}

int x_exchange_failed(void) {
    if (connection.display)
        XSync(connection.display, False);
    int seen = error_seen;
    error_seen = 0;
    return seen;
}

XWaitResult x_convert_selection(Atom selection, Atom target, Atom property, Time time,
                                const XWaitLimit &limit, Atom *written) {
    Display *d = connection.display;
    *written = None;
    if (!d)
        return X_WAIT_TIMED_OUT;
    XConvertSelection(d, selection, target, property, connection.window, time);
    SelectionAnswer answer = {connection.window, selection, target, property, time};
    XEvent event;
    XWaitResult result = x_exchange_wait(is_selection_answer, &answer, &event, limit);
    if (result == X_WAIT_DONE)
        *written = event.xselection.property;
    return result;
}

XFetchResult x_fetch_selection(Atom selection, Atom target, Time time, size_t max_bytes,
                               const XWaitLimit &limit, XSelectionData *data) {
    Display *d = connection.display;
    data->type = None;
    data->format = 8;
    data->bytes.clear();
    if (!d)
        return X_FETCH_REFUSED;
    // A few names in turn: one that an owner given up on may still write to
    // is not used again until several other requests later.
    static unsigned turn;
    char name[32];
    snprintf(name, sizeof(name), "ZARVO_SELECTION_%u", turn++ % 8);
    Atom property = x_atom(name);
    XDeleteProperty(d, connection.window, property);
    Atom written;
    switch (x_convert_selection(selection, target, property, time, limit, &written)) {
    case X_WAIT_DONE:
        break;
    case X_WAIT_TIMED_OUT:
        return X_FETCH_TIMED_OUT;
    case X_WAIT_GIVEN_UP:
        return X_FETCH_GIVEN_UP;
    }
    if (written == None)
        return X_FETCH_REFUSED;
    XEvent event;
    XFetchResult result = take_property(written, max_bytes, data);
    Atom incr = x_atom("INCR");
    if (result != X_FETCH_OK || data->type != incr)
        return result;
    // In increments: each new value of the property is the next piece, and
    // deleting it asks for the one after; an empty piece ends the transfer.
    // A trickle is waited for only within the limit.
    data->bytes.clear();
    data->type = None;
    PropertyChange piece = {connection.window, written, PropertyNewValue};
    for (;;) {
        switch (x_exchange_wait(is_property_change, &piece, &event, limit)) {
        case X_WAIT_DONE:
            break;
        case X_WAIT_TIMED_OUT:
            return X_FETCH_TIMED_OUT;
        case X_WAIT_GIVEN_UP:
            return X_FETCH_GIVEN_UP;
        }
        size_t before = data->bytes.size();
        Atom type_before = data->type;
        result = take_property(piece.property, max_bytes, data);
        if (result != X_FETCH_OK)
            return result;
        if (type_before != None && data->type != type_before)
            return X_FETCH_REFUSED;
        if (data->bytes.size() == before)
            return X_FETCH_OK;
    }
}
