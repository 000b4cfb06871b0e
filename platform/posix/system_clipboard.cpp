// X11: the CLIPBOARD selection, owned by the editor's hidden window while
// its picture is there, and converted from whoever owns it for Paste.
#include "platform/system_clipboard.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <X11/Xatom.h>

#include "platform/posix/x_exchange.h"

namespace {

// How long the clipboard keeper may take to save the editor's picture.
const int ANSWER_TIMEOUT_MS = 2000;

const ClipboardFormat FORMATS[] = {CLIPBOARD_PNG, CLIPBOARD_BMP};

// The names other programs ask for each format by; the first is offered.
const char *const PNG_NAMES[] = {"image/png", NULL};
const char *const BMP_NAMES[] = {"image/bmp", "image/x-bmp", "image/x-MS-bmp", NULL};

const char *const *names_of(ClipboardFormat format) {
    switch (format) {
    case CLIPBOARD_PNG:
        return PNG_NAMES;
    case CLIPBOARD_BMP:
        return BMP_NAMES;
    default:
        return NULL;
    }
}

// What the editor offers while it owns the clipboard.
struct Offer {
    int owned;
    Time since;
    std::vector<ClipboardPicture> encodings;
} offer;

void set_reason(char *reason, size_t size, const char *text) {
    if (reason && size)
        snprintf(reason, size, "%s", text);
}

const ClipboardPicture *encoding_for(Atom target) {
    for (const ClipboardPicture &e : offer.encodings) {
        const char *const *names = names_of(e.format);
        for (int i = 0; names && names[i]; i++)
            if (target == x_atom(names[i]))
                return &e;
    }
    return NULL;
}

// Writes what target asks for into the requestor's property. 1 when written.
int answer(const XSelectionRequestEvent *request, Atom property) {
    Display *d = request->display;
    Atom targets = x_atom("TARGETS");
    if (request->target == targets) {
        std::vector<Atom> list = {targets, x_atom("TIMESTAMP")};
        for (const ClipboardPicture &e : offer.encodings)
            for (const char *const *n = names_of(e.format); n && *n; n++)
                list.push_back(x_atom(*n));
        XChangeProperty(d, request->requestor, property, XA_ATOM, 32, PropModeReplace,
                        (const unsigned char *)list.data(), (int)list.size());
        return 1;
    }
    if (request->target == x_atom("TIMESTAMP")) {
        long since = (long)offer.since;
        XChangeProperty(d, request->requestor, property, XA_INTEGER, 32, PropModeReplace,
                        (const unsigned char *)&since, 1);
        return 1;
    }
    const ClipboardPicture *e = encoding_for(request->target);
    // The editor's pictures are a face at most, far below the size one
    // request may carry; anything larger is refused, not sent in pieces.
    if (!e || e->bytes.size() > (size_t)XMaxRequestSize(d) * 4 - 256)
        return 0;
    XChangeProperty(d, request->requestor, property, request->target, 8, PropModeReplace,
                    e->bytes.data(), (int)e->bytes.size());
    return 1;
}

void on_event(XEvent *event) {
    XExchange *x = x_exchange();
    Atom clipboard = x_atom("CLIPBOARD");
    if (event->type == SelectionClear && event->xselectionclear.window == x->window &&
        event->xselectionclear.selection == clipboard) {
        offer.owned = 0;
        offer.encodings.clear();
        return;
    }
    if (event->type != SelectionRequest || event->xselectionrequest.owner != x->window)
        return;
    const XSelectionRequestEvent *request = &event->xselectionrequest;
    // Requests from before the editor took the clipboard, and for other
    // selections, are refused.
    Atom property = request->property != None ? request->property : request->target;
    int given = offer.owned && request->selection == clipboard &&
                (request->time == CurrentTime || request->time >= offer.since) &&
                answer(request, property);
    XEvent reply;
    memset(&reply, 0, sizeof(reply));
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = request->display;
    reply.xselection.requestor = request->requestor;
    reply.xselection.selection = request->selection;
    reply.xselection.target = request->target;
    reply.xselection.property = given ? property : None;
    reply.xselection.time = request->time;
    XSendEvent(request->display, request->requestor, False, NoEventMask, &reply);
    XFlush(request->display);
}

XExchange *open_exchange(void) {
    XExchange *x = x_exchange();
    if (x)
        x_exchange_add_handler(on_event);
    return x;
}

int owns_clipboard(XExchange *x) {
    return offer.owned && XGetSelectionOwner(x->display, x_atom("CLIPBOARD")) == x->window;
}

// What a failed fetch means for the take; CLIPBOARD_TAKEN for none.
ClipboardTake fetch_failure(XFetchResult got, char *reason, size_t reason_size) {
    switch (got) {
    case X_FETCH_TIMED_OUT:
        set_reason(reason, reason_size, "The program that holds it did not answer.");
        return CLIPBOARD_FAILED;
    case X_FETCH_TOO_LARGE:
        set_reason(reason, reason_size, "The picture on it is too large.");
        return CLIPBOARD_FAILED;
    case X_FETCH_GIVEN_UP:
        return CLIPBOARD_GIVEN_UP;
    default:
        return CLIPBOARD_TAKEN;
    }
}

} // namespace

const ClipboardFormat *clipboard_formats(int *count) {
    *count = (int)(sizeof(FORMATS) / sizeof(FORMATS[0]));
    return FORMATS;
}

int put_clipboard_picture(const ClipboardPicture *encodings, int count, char *reason,
                          size_t reason_size) {
    XExchange *x = open_exchange();
    if (!x) {
        set_reason(reason, reason_size, "There is no connection to the display.");
        return 0;
    }
    offer.encodings.assign(encodings, encodings + count);
    offer.since = x_server_time();
    Atom clipboard = x_atom("CLIPBOARD");
    XSetSelectionOwner(x->display, clipboard, x->window, offer.since);
    offer.owned = XGetSelectionOwner(x->display, clipboard) == x->window;
    if (!offer.owned) {
        offer.encodings.clear();
        set_reason(reason, reason_size, "The display did not let the editor have it.");
        return 0;
    }
    return 1;
}

int clipboard_changed_by_others(void) {
    XExchange *x = open_exchange();
    if (!x)
        return 0;
    Window owner = XGetSelectionOwner(x->display, x_atom("CLIPBOARD"));
    return owner != None && owner != x->window;
}

ClipboardTake take_clipboard_picture(const ClipboardFormat *wanted, int wanted_count,
                                     size_t max_bytes, const ClipboardWait &wait,
                                     ClipboardPicture *picture, char *reason, size_t reason_size) {
    XExchange *x = open_exchange();
    if (!x || owns_clipboard(x))
        return CLIPBOARD_NO_PICTURE;
    Atom clipboard = x_atom("CLIPBOARD");
    if (XGetSelectionOwner(x->display, clipboard) == None)
        return CLIPBOARD_NO_PICTURE;
    XWaitLimit limit = {wait.deadline, wait.still_wanted};
    // The requests carry the server's time, which the owner's answers echo:
    // a late answer to an earlier paste is told apart.
    Time now = x_server_time();
    // What the owner offers, in a list of at most a few thousand names.
    XSelectionData offered;
    XFetchResult got =
        x_fetch_selection(clipboard, x_atom("TARGETS"), now, 16 * 1024, limit, &offered);
    ClipboardTake failure = fetch_failure(got, reason, reason_size);
    if (failure != CLIPBOARD_TAKEN)
        return failure;
    std::vector<Atom> targets;
    if (got == X_FETCH_OK && offered.format == 32)
        for (size_t i = 0; i + 4 <= offered.bytes.size(); i += 4) {
            uint32_t atom;
            memcpy(&atom, offered.bytes.data() + i, 4);
            targets.push_back((Atom)atom);
        }
    for (int w = 0; w < wanted_count; w++) {
        const char *const *names = names_of(wanted[w]);
        for (int n = 0; names && names[n]; n++) {
            Atom target = x_atom(names[n]);
            int listed = 0;
            for (Atom t : targets)
                listed |= t == target;
            // An owner that gives no list may still have the picture.
            if (!listed && !targets.empty())
                continue;
            XSelectionData data;
            got = x_fetch_selection(clipboard, target, now, max_bytes, limit, &data);
            failure = fetch_failure(got, reason, reason_size);
            if (failure != CLIPBOARD_TAKEN)
                return failure;
            if (got != X_FETCH_OK || data.format != 8 || data.bytes.empty())
                continue;
            picture->format = wanted[w];
            picture->bytes.swap(data.bytes);
            return CLIPBOARD_TAKEN;
        }
    }
    return CLIPBOARD_NO_PICTURE;
}

void serve_clipboard_requests(void) {
    if (offer.owned)
        x_exchange_pump();
}

void keep_clipboard_after_exit(void) {
    XExchange *x = open_exchange();
    if (!x || !owns_clipboard(x))
        return;
    Atom manager = x_atom("CLIPBOARD_MANAGER");
    if (XGetSelectionOwner(x->display, manager) == None)
        return;
    // The keeper is told the formats to keep and asks for each while the
    // editor waits for its answer; those requests are served meanwhile.
    std::vector<Atom> kept;
    for (const ClipboardPicture &e : offer.encodings)
        for (const char *const *n = names_of(e.format); n && *n; n++)
            kept.push_back(x_atom(*n));
    Atom property = x_atom("ZARVO_SAVE_TARGETS");
    XChangeProperty(x->display, x->window, property, XA_ATOM, 32, PropModeReplace,
                    (const unsigned char *)kept.data(), (int)kept.size());
    Atom written;
    x_convert_selection(manager, x_atom("SAVE_TARGETS"), property, CurrentTime,
                        x_wait_limit_ms(ANSWER_TIMEOUT_MS), &written);
    XDeleteProperty(x->display, x->window, property);
    XFlush(x->display);
}
