/*
 * Plays the other X clients a program deals with: a reader of selections, a selection owner with
 * chosen manners, a clipboard manager and a drag source. Each opens its own connection, so the
 * server treats it as a separate client even inside the test process. read_selection and
 * drop_uri_list work on the caller's thread against one deadline, while SelectionOwner and
 * ClipboardKeeper answer from a thread of their own that a pipe wakes for shutdown. Data travels
 * through window properties, with take_property reading them and wait_event picking out the events
 * that drive each exchange.
 */
#include "tests/e2e/x_peer.h"

#include <X11/Xatom.h>
#include <ctype.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>

#include "tests/e2e/x_harness.h"

namespace {

// Creates the atom if it does not exist yet. Atoms belong to the server and not to a connection,
// so a number read on one connection can be named on another.
Atom atom(Display *d, const char *name) {
    return XInternAtom(d, name, False);
}

std::string atom_name(Display *d, Atom a) {
    // Asking the server to name None would be an X error.
    if (a == None)
        return "";
    char *name = XGetAtomName(d, a);
    std::string text = name ? name : "";
    if (name)
        XFree(name);
    return text;
}

// Waits up to the deadline for an event that wanted accepts; others are
// given to other (when set) or dropped.
template <typename Wanted, typename Other>
bool wait_event(Display *d, long long deadline, XEvent *event, Wanted wanted, Other other) {
    for (;;) {
        // The queue is emptied before the clock is looked at, so an event that has already arrived
        // is accepted even when the time is up.
        while (XPending(d)) {
            XNextEvent(d, event);
            if (wanted(*event))
                return true;
            other(*event);
        }
        long long left = deadline - now_ms();
        if (left <= 0)
            return false;
        // XNextEvent alone would block past the deadline. Polling the socket is right only once
        // XPending says 0, because events already read into Xlib's queue leave the socket silent.
        struct pollfd fd = {ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, (int)left);
    }
}

template <typename Wanted>
bool wait_event(Display *d, long long deadline, XEvent *event, Wanted wanted) {
    return wait_event(d, deadline, event, wanted, [](const XEvent &) {});
}

// The property's items appended to out as bytes (32-bit items as 4 bytes),
// the property deleted. False when it is not there.
bool take_property(Display *d, Window w, Atom property, SelectionContents *out, Atom *type) {
    int format;
    unsigned long count, after;
    unsigned char *items = nullptr;
    // The huge length fetches the property in one read, and the server honours the delete flag
    // only when nothing is left over. That deletion is also the signal by which an incremental
    // sender knows to store its next piece.
    if (XGetWindowProperty(d, w, property, 0, 0x7FFFFFF, True, AnyPropertyType, type, &format,
                           &count, &after, &items) != Success ||
        *type == None) {
        if (items)
            XFree(items);
        return false;
    }
    out->format = format;
    for (unsigned long i = 0; i < count; i++) {
        if (format == 32) {
            // Xlib hands out 32-bit items as longs, 8 bytes each on 64-bit systems. Narrowing them
            // gives a fixed layout: three atoms make 12 bytes.
            uint32_t v = (uint32_t)((unsigned long *)items)[i];
            out->bytes.append((const char *)&v, 4);
        } else if (format == 16) {
            uint16_t v = (uint16_t)((unsigned short *)items)[i];
            out->bytes.append((const char *)&v, 2);
        } else {
            out->bytes.push_back((char)items[i]);
        }
    }
    if (items)
        XFree(items);
    return true;
}

// The addressee and the window named in the message are separate, because a drop proxy receives
// messages about another window. With no event mask, the event goes to the client that created the
// window to.
void send_client_message(Display *d, Window to, Window window_field, Atom type, long l0, long l1,
                         long l2, long l3, long l4) {
    XEvent m;
    memset(&m, 0, sizeof(m));
    m.xclient.type = ClientMessage;
    m.xclient.window = window_field;
    m.xclient.message_type = type;
    m.xclient.format = 32;
    m.xclient.data.l[0] = l0;
    m.xclient.data.l[1] = l1;
    m.xclient.data.l[2] = l2;
    m.xclient.data.l[3] = l3;
    m.xclient.data.l[4] = l4;
    XSendEvent(d, to, False, NoEventMask, &m);
    XFlush(d);
}

// A window property holding one 32-bit item, or 0.
unsigned long property_item(Display *d, Window w, Atom property) {
    // An absent property and one of another format both give 0, the same as a stored 0. Only one
    // unit is requested, so a longer property gives its first item.
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *items = nullptr;
    unsigned long value = 0;
    if (XGetWindowProperty(d, w, property, 0, 1, False, AnyPropertyType, &type, &format, &count,
                           &after, &items) == Success &&
        items && format == 32 && count == 1)
        value = ((unsigned long *)items)[0];
    if (items)
        XFree(items);
    return value;
}

// The server's time now, from a change to a property of w.
Time server_time(Display *d, Window w) {
    // The event mask must be in place before the change, or its notice would not be sent here.
    XSelectInput(d, w, PropertyChangeMask);
    Atom stamp = atom(d, "PEER_TIME");
    // Appending nothing leaves the property's content alone but still produces a PropertyNotify
    // with the server's time. Claiming a selection calls for such a time; CurrentTime is only the
    // fallback after 2 seconds.
    XChangeProperty(d, w, stamp, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    if (wait_event(d, now_ms() + 2000, &e, [&](const XEvent &ev) {
            return ev.type == PropertyNotify && ev.xproperty.atom == stamp;
        }))
        return e.xproperty.time;
    return CurrentTime;
}

} // namespace

// Asks the owner to store the selection in a property of a private window, then waits for the
// SelectionNotify that says whether it did. The deadline covers the answer and any increments
// together, and on failure why tells which step went wrong.
bool read_selection(const std::string &display_name, const std::string &selection,
                    const std::string &target, SelectionContents *contents, std::string *why,
                    int timeout_ms) {
    *contents = SelectionContents();
    Display *d = XOpenDisplay(display_name.c_str());
    if (!d) {
        *why = "no connection";
        return false;
    }
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    // Selected before the request, so that no notice of an incremental piece can be missed.
    XSelectInput(d, w, PropertyChangeMask);
    Atom property = atom(d, "PEER_DATA");
    Atom sel = atom(d, selection.c_str());
    Atom wanted = atom(d, target.c_str());
    XConvertSelection(d, sel, wanted, property, w, CurrentTime);
    XFlush(d);
    long long deadline = now_ms() + timeout_ms;
    XEvent e;
    bool ok = false;
    if (!wait_event(d, deadline, &e, [&](const XEvent &ev) {
            // The requestor, selection and target are compared so that only the answer to this
            // very request counts.
            return ev.type == SelectionNotify && ev.xselection.requestor == w &&
                   ev.xselection.selection == sel && ev.xselection.target == wanted;
        })) {
        *why = "no answer from the owner of " + selection;
    } else if (e.xselection.property == None) {
        *why = "the owner of " + selection + " refused " + target;
    } else {
        Atom type;
        // Reading deletes the property. If it holds the INCR marker, this deletion is what starts
        // the pieces coming.
        ok = take_property(d, w, e.xselection.property, contents, &type);
        contents->type = atom_name(d, type);
        if (ok && type == atom(d, "INCR")) {
            // Pieces until an empty one.
            contents->bytes.clear();
            for (;;) {
                // Only new values count, since our own deletions raise notices for the same
                // property. The notice for the INCR marker itself came before the SelectionNotify,
                // so the first wait has already dropped it and it is not taken for a piece.
                if (!wait_event(d, deadline, &e, [&](const XEvent &ev) {
                        return ev.type == PropertyNotify && ev.xproperty.atom == property &&
                               ev.xproperty.state == PropertyNewValue;
                    })) {
                    *why = "the increments stopped";
                    ok = false;
                    break;
                }
                // take_property appends, so the pieces join up in contents. A piece that adds
                // nothing marks the end of the transfer.
                size_t before = contents->bytes.size();
                take_property(d, w, property, contents, &type);
                contents->type = atom_name(d, type);
                if (contents->bytes.size() == before)
                    break;
            }
        } else if (!ok) {
            *why = "no property with the answer";
        }
    }
    XCloseDisplay(d);
    return ok;
}

// An empty list can mean no connection, a refusal or an answer that is not a list of atoms; the
// reason in why is not passed on.
std::vector<std::string> selection_targets(const std::string &display_name,
                                           const std::string &selection) {
    SelectionContents c;
    std::string why;
    std::vector<std::string> names;
    if (!read_selection(display_name, selection, "TARGETS", &c, &why) || c.format != 32)
        return names;
    Display *d = XOpenDisplay(display_name.c_str());
    if (!d)
        return names;
    // Each atom takes 4 bytes, so 12 bytes give the offsets 0, 4 and 8. The bound leaves out an
    // incomplete tail.
    for (size_t i = 0; i + 4 <= c.bytes.size(); i += 4) {
        uint32_t a;
        memcpy(&a, c.bytes.data() + i, 4);
        names.push_back(atom_name(d, a));
    }
    XCloseDisplay(d);
    return names;
}

SelectionOwner::SelectionOwner(const std::string &display_name, const std::string &selection,
                               std::map<std::string, std::string> contents, Manner manner,
                               size_t increment, int delay_ms)
    : contents_(std::move(contents)), manner_(manner), increment_(increment), delay_ms_(delay_ms) {
    dpy_ = XOpenDisplay(display_name.c_str());
    // Without a connection or a pipe no thread is started; the destructor copes with either case.
    if (!dpy_ || pipe(wake_) != 0)
        return;
    window_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
    selection_ = atom(dpy_, selection.c_str());
    Time now = server_time(dpy_, window_);
    XSetSelectionOwner(dpy_, selection_, window_, now);
    // XSetSelectionOwner reports nothing, and the server ignores a claim with too old a time, so
    // ownership is confirmed by asking.
    owned_ = XGetSelectionOwner(dpy_, selection_) == window_;
    XFlush(dpy_);
    // Started last, when the fields that serve uses are set. From here on the connection belongs
    // to that thread until the destructor has joined it.
    thread_ = std::thread([this] { serve(); });
}

// The order matters: raise stop_, wake the thread, join it, and only then close the connection and
// the pipe it was using. The byte is not read by the thread, so the pipe stays readable and any
// further poll returns at once.
SelectionOwner::~SelectionOwner() {
    stop_ = true;
    if (wake_[1] >= 0 && write(wake_[1], "x", 1) < 0) {
    }
    if (thread_.joinable())
        thread_.join();
    if (dpy_)
        XCloseDisplay(dpy_);
    for (int fd : wake_)
        if (fd >= 0)
            close(fd);
}

std::vector<std::string> SelectionOwner::requests() const {
    // The thread adds to the list while a test reads it, hence the lock and the returned copy.
    std::lock_guard<std::mutex> hold(lock_);
    return requests_;
}

// Waits on the wake pipe instead of sleeping, so the destructor can cut a long delay short. False
// means that the owner is shutting down and the caller should give up.
bool SelectionOwner::pause() {
    if (delay_ms_ <= 0)
        return !stop_;
    struct pollfd wake = {wake_[0], POLLIN, 0};
    poll(&wake, 1, delay_ms_);
    return !stop_;
}

void SelectionOwner::answer(const XSelectionRequestEvent &r) {
    Display *d = dpy_;
    Atom targets = atom(d, "TARGETS");
    Atom incr = atom(d, "INCR");
    // The requestor hears nothing at all, not even a refusal. serve has already recorded the
    // request.
    if (manner_ == NEVER_ANSWERS)
        return;
    if ((manner_ == SLOW_REFUSALS || manner_ == LATE_ANSWERS) && !pause())
        return;
    // Old clients may leave the property out; by convention the target's atom then serves as its
    // name.
    Atom property = r.property != None ? r.property : r.target;
    std::string name = atom_name(d, r.target);
    bool given = manner_ != SLOW_REFUSALS;
    bool in_increments = manner_ == IN_INCREMENTS || manner_ == ENDLESS_INCREMENTS;
    if (!given) {
    } else if (r.target == targets) {
        // The list names TARGETS itself and then each type in contents_. It is sent whole, even by
        // an owner that hands out data in increments.
        std::vector<Atom> list = {targets};
        for (auto &c : contents_)
            list.push_back(atom(d, c.first.c_str()));
        // Format 32 data is passed to Xlib as an array of longs, which is what a vector of Atom
        // holds.
        XChangeProperty(d, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                        (const unsigned char *)list.data(), (int)list.size());
    } else if (contents_.count(name) && in_increments) {
        long size = (long)contents_[name].size();
        // The requestor's window must be watched before the marker is stored, or its deletion
        // could go unseen and the transfer would hang. The mask applies to this client only and
        // leaves the requestor's own one alone.
        XSelectInput(d, r.requestor, PropertyChangeMask);
        XChangeProperty(d, r.requestor, property, incr, 32, PropModeReplace,
                        (const unsigned char *)&size, 1);
        // There is a single transfer slot, so a new incremental request replaces one still under
        // way.
        transfer_.requestor = r.requestor;
        transfer_.property = property;
        transfer_.type = r.target;
        // Points into contents_, whose entries stay in place because nothing is removed from the
        // map while the owner lives.
        transfer_.data = &contents_[name];
        transfer_.at = 0;
        transfer_.done = false;
    } else if (contents_.count(name)) {
        const std::string &bytes = contents_[name];
        XChangeProperty(d, r.requestor, property, r.target, 8, PropModeReplace,
                        (const unsigned char *)bytes.data(), (int)bytes.size());
    } else {
        given = false;
    }
    XEvent reply;
    memset(&reply, 0, sizeof(reply));
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    // The property is stored before this event goes out, because the requestor may read it as soon
    // as it hears. None tells it that the target was refused.
    reply.xselection.property = given ? property : None;
    reply.xselection.time = r.time;
    XSendEvent(d, r.requestor, False, NoEventMask, &reply);
    XFlush(d);
}

// Runs on the owner's thread until stop_ is set. It handles requests, the loss of the selection,
// and the deletions that pace an incremental transfer.
void SelectionOwner::serve() {
    Display *d = dpy_;
    while (!stop_) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == SelectionClear) {
                lost_ = true;
            } else if (e.type == SelectionRequest) {
                {
                    // The lock covers only the record. answer may pause for a long time, and
                    // requests() should not have to wait for it.
                    std::lock_guard<std::mutex> hold(lock_);
                    requests_.push_back(atom_name(d, e.xselectionrequest.target));
                }
                answer(e.xselectionrequest);
            } else if (e.type == PropertyNotify && !transfer_.done &&
                       e.xproperty.window == transfer_.requestor &&
                       e.xproperty.atom == transfer_.property &&
                       e.xproperty.state == PropertyDelete) {
                // The requestor took the last piece: the next, or an empty one
                // to end; an endless transfer starts its bytes over instead.
                if (!pause())
                    break;
                if (manner_ == ENDLESS_INCREMENTS && transfer_.at == transfer_.data->size())
                    transfer_.at = 0;
                // With an increment of 4 and 10 bytes the pieces are 4, 4, 2 and then 0. The empty
                // one still raises a new-value notice, which the reader takes as the end. An
                // endless transfer goes back to 4 after the 2.
                size_t n = std::min(increment_, transfer_.data->size() - transfer_.at);
                XChangeProperty(
                    d, transfer_.requestor, transfer_.property, transfer_.type, 8, PropModeReplace,
                    (const unsigned char *)transfer_.data->data() + transfer_.at, (int)n);
                transfer_.at += n;
                if (n == 0)
                    transfer_.done = true;
                XFlush(d);
            }
        }
        // Sleeps until the server or the destructor has something to say; the timeout of a second
        // makes stop_ looked at regularly in any case.
        struct pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {wake_[0], POLLIN, 0}};
        poll(fds, 2, 1000);
    }
}

// Claims CLIPBOARD_MANAGER, the selection through which a program about to exit asks for its
// clipboard to be saved. The set-up and shutdown follow the same order as in SelectionOwner.
ClipboardKeeper::ClipboardKeeper(const std::string &display_name) : display_name_(display_name) {
    dpy_ = XOpenDisplay(display_name.c_str());
    if (!dpy_ || pipe(wake_) != 0)
        return;
    window_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
    Atom manager = atom(dpy_, "CLIPBOARD_MANAGER");
    XSetSelectionOwner(dpy_, manager, window_, server_time(dpy_, window_));
    owned_ = XGetSelectionOwner(dpy_, manager) == window_;
    XFlush(dpy_);
    thread_ = std::thread([this] { serve(); });
}

ClipboardKeeper::~ClipboardKeeper() {
    stop_ = true;
    if (wake_[1] >= 0 && write(wake_[1], "x", 1) < 0) {
    }
    if (thread_.joinable())
        thread_.join();
    if (dpy_)
        XCloseDisplay(dpy_);
    for (int fd : wake_)
        if (fd >= 0)
            close(fd);
}

bool ClipboardKeeper::kept(std::map<std::string, std::string> *contents, int timeout_ms) {
    // serve fills kept_ before it sets done_, so waiting for done_ makes the copy below readable
    // without a lock. On a timeout contents is left as it was.
    if (!wait_until([this] { return done_.load(); }, timeout_ms, 20))
        return false;
    *contents = kept_;
    return true;
}

void ClipboardKeeper::serve() {
    Display *d = dpy_;
    Atom save_targets = atom(d, "SAVE_TARGETS");
    // The keeper is there for one save: once done_ is set, this loop ends and later requests get
    // no answer.
    while (!stop_ && !done_) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != SelectionRequest)
                continue;
            const XSelectionRequestEvent r = e.xselectionrequest;
            // A save request names a property on the requestor's window that lists the targets.
            // Anything else is answered with a refusal.
            bool given = r.target == save_targets && r.property != None;
            if (given) {
                // The targets to keep, as the owner named them.
                SelectionContents names;
                Atom type;
                take_property(d, r.requestor, r.property, &names, &type);
                std::map<std::string, std::string> kept;
                for (size_t i = 0; i + 4 <= names.bytes.size(); i += 4) {
                    uint32_t a;
                    memcpy(&a, names.bytes.data() + i, 4);
                    std::string target = atom_name(d, a);
                    SelectionContents c;
                    std::string why;
                    // Each target is fetched over a fresh connection with up to 3 seconds of its
                    // own. The clipboard's owner therefore has to go on serving requests while it
                    // waits for the reply to its save request. A target that cannot be read is
                    // left out of the result.
                    if (read_selection(display_name_, "CLIPBOARD", target, &c, &why, 3000))
                        kept[target] = c.bytes;
                }
                kept_ = kept;
            }
            XEvent reply;
            memset(&reply, 0, sizeof(reply));
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = r.requestor;
            reply.xselection.selection = r.selection;
            reply.xselection.target = r.target;
            // The reply goes out only after the contents have been copied, because the owner may
            // exit as soon as it arrives.
            reply.xselection.property = given ? r.property : None;
            reply.xselection.time = r.time;
            XSendEvent(d, r.requestor, False, NoEventMask, &reply);
            XFlush(d);
            // Set after the flush, so a test that sees the save as done knows the reply has been
            // sent.
            if (given)
                done_ = true;
        }
        struct pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {wake_[0], POLLIN, 0}};
        poll(fds, 2, 1000);
    }
}

// Acts as the source of an XDND drag without moving the pointer: enter, position, wait for a
// status, drop, wait for the finish. Both waits also serve requests for the data and share one
// deadline. The outcome records how far the exchange got.
DropOutcome drop_uri_list(const std::string &display_name, Window target, int x, int y,
                          const std::string &uri_list, int timeout_ms) {
    DropOutcome out;
    Display *d = XOpenDisplay(display_name.c_str());
    if (!d) {
        out.why = "no connection";
        return out;
    }
    Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    long long deadline = now_ms() + timeout_ms;
    Atom aware = atom(d, "XdndAware");
    Atom proxy_atom = atom(d, "XdndProxy");
    Atom uri_type = atom(d, "text/uri-list");
    Atom copy = atom(d, "XdndActionCopy");
    Atom xdnd_selection = atom(d, "XdndSelection");
    // XdndAware holds the protocol version the window supports. A missing property reads as 0 and
    // so counts as not aware.
    unsigned long version = property_item(d, target, aware);
    out.aware = version >= 3;
    if (!out.aware) {
        out.why = "the window is not XdndAware";
        XCloseDisplay(d);
        return out;
    }
    // Messages go to the proxy when the window names one that names itself.
    Window to = target;
    // The check that the proxy names itself guards against a stale property left behind by a
    // program that has gone, whose window id may mean nothing now. Messages sent to a proxy still
    // name target as their window.
    Window proxy = (Window)property_item(d, target, proxy_atom);
    if (proxy && (Window)property_item(d, proxy, proxy_atom) == proxy)
        to = proxy;
    Time now = server_time(d, source);
    // Ownership comes before the enter message, because the target may ask for the data from then
    // on.
    XSetSelectionOwner(d, xdnd_selection, source, now);
    int root_x = 0, root_y = 0;
    Window child;
    XTranslateCoordinates(d, target, DefaultRootWindow(d), x, y, &root_x, &root_y, &child);

    // Uses the lower of the target's version and 5. The version sits in the top byte, so 5 is sent
    // as 0x05000000. The clear lowest bit says that the types fit in the message itself, here just
    // the one.
    long v = version < 5 ? (long)version : 5;
    send_client_message(d, to, target, atom(d, "XdndEnter"), (long)source, v << 24, (long)uri_type,
                        0, 0);
    // The root position is packed with x in the upper 16 bits and y in the lower: (300, 200)
    // becomes 300 * 65536 + 200 = 19661000.
    send_client_message(d, to, target, atom(d, "XdndPosition"), (long)source, 0,
                        (long)root_x << 16 | root_y, (long)now, (long)copy);
    // The target may ask for the list at any time from the enter on, as
    // some read it before they answer a position; the source answers.
    auto serve = [&](const XEvent &ev) {
        if (ev.type != SelectionRequest)
            return;
        const XSelectionRequestEvent &r = ev.xselectionrequest;
        // Recorded even when the request is refused below, and a later request overwrites it.
        out.asked_target = atom_name(d, r.target);
        Atom property = r.property != None ? r.property : r.target;
        // Only the URI list on the drag selection is handed over; other requests get a reply with
        // no property, so the asker is not left waiting.
        bool given = r.selection == xdnd_selection && r.target == uri_type;
        if (given)
            XChangeProperty(d, r.requestor, property, r.target, 8, PropModeReplace,
                            (const unsigned char *)uri_list.data(), (int)uri_list.size());
        XEvent reply;
        memset(&reply, 0, sizeof(reply));
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.property = given ? property : None;
        reply.xselection.time = r.time;
        XSendEvent(d, r.requestor, False, NoEventMask, &reply);
        XFlush(d);
    };
    XEvent e;
    Atom status = atom(d, "XdndStatus");
    Atom finished = atom(d, "XdndFinished");
    if (!wait_event(
            d, deadline, &e,
            [&](const XEvent &ev) {
                return ev.type == ClientMessage && ev.xclient.message_type == status;
            },
            serve)) {
        out.why = "no status for the position";
        XCloseDisplay(d);
        return out;
    }
    // Bit 0 of the status says whether the target would take a drop at this position. The first
    // status to arrive decides.
    out.accepted = (e.xclient.data.l[1] & 1) != 0;
    if (!out.accepted) {
        // A refused drag still has to be closed with a leave, so that the target can forget it.
        send_client_message(d, to, target, atom(d, "XdndLeave"), (long)source, 0, 0, 0, 0);
        out.why = "the drop was not accepted";
        XCloseDisplay(d);
        return out;
    }
    // Carries the same time as the position, which is also the time the selection was claimed
    // with.
    send_client_message(d, to, target, atom(d, "XdndDrop"), (long)source, 0, (long)now, 0, 0);
    if (wait_event(
            d, deadline, &e,
            [&](const XEvent &ev) {
                return ev.type == ClientMessage && ev.xclient.message_type == finished;
            },
            serve)) {
        out.finished = true;
        // This bit came with version 5 of the protocol, so it tells nothing about a target that
        // speaks an earlier one.
        out.finished_accepted = (e.xclient.data.l[1] & 1) != 0;
    } else {
        out.why = "no finish after the drop";
    }
    // Closing the connection destroys the source window and gives up the selection, so the list
    // can no longer be fetched.
    XCloseDisplay(d);
    return out;
}

std::string file_uri(const std::string &path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // The bytes are taken as unsigned, which isalnum needs and which keeps both hex indexes within
    // 0..15. UTF-8 text is escaped byte by byte, so C3 A9 becomes %C3%A9.
    for (unsigned char c : path) {
        if (isalnum(c) || strchr("/-._~", c)) {
            uri.push_back((char)c);
        } else {
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 15]);
        }
    }
    return uri;
}
