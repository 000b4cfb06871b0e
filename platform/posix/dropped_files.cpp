// X11: the drag-and-drop protocol XDND, version 5, as a drop target. The
// library's window names the editor's hidden window as its proxy, so the
// drag's messages go there and the library's event loop never sees them.
#include "platform/dropped_files.h"

#include <string.h>
#include <unistd.h>
#include <X11/Xatom.h>

#include <deque>

#include "platform/posix/uri_list.h"
#include "platform/posix/x_exchange.h"

namespace {

const long XDND_VERSION = 5;
// A list of dropped files is text; this much names thousands of them.
const size_t MAX_URI_LIST_BYTES = 1024 * 1024;
const int ANSWER_TIMEOUT_MS = 2000;

// The drag over the window now, if any.
struct Drag {
    Window source;
    Window target; // the window the source believes it talks to
    long version;
    int offers_files;
} drag;

std::deque<std::vector<std::string>> drops;

void send_to_source(Atom type, long l1, long l2, long l3, long l4) {
    XExchange *x = x_exchange();
    XEvent message;
    memset(&message, 0, sizeof(message));
    message.xclient.type = ClientMessage;
    message.xclient.display = x->display;
    message.xclient.window = drag.source;
    message.xclient.message_type = type;
    message.xclient.format = 32;
    message.xclient.data.l[0] = (long)drag.target;
    message.xclient.data.l[1] = l1;
    message.xclient.data.l[2] = l2;
    message.xclient.data.l[3] = l3;
    message.xclient.data.l[4] = l4;
    XSendEvent(x->display, drag.source, False, NoEventMask, &message);
    XFlush(x->display);
}

// Whether the source offers a list of files, among the three types in its
// message or the longer list on its window.
int offers_files(const XClientMessageEvent *enter) {
    Atom uri_list = x_atom("text/uri-list");
    if (!(enter->data.l[1] & 1)) {
        for (int i = 2; i <= 4; i++)
            if ((Atom)enter->data.l[i] == uri_list)
                return 1;
        return 0;
    }
    XExchange *x = x_exchange();
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *items = NULL;
    int found = 0;
    if (XGetWindowProperty(x->display, drag.source, x_atom("XdndTypeList"), 0, 1024, False, XA_ATOM,
                           &type, &format, &count, &after, &items) == Success &&
        items && format == 32) {
        for (unsigned long i = 0; i < count; i++)
            found |= ((Atom *)items)[i] == uri_list;
    }
    if (items)
        XFree(items);
    x_exchange_failed(); // a source that went away meanwhile
    return found;
}

void take_drop(Time time) {
    XSelectionData list;
    XFetchResult got =
        x_fetch_selection(x_atom("XdndSelection"), x_atom("text/uri-list"), time,
                          MAX_URI_LIST_BYTES, x_wait_limit_ms(ANSWER_TIMEOUT_MS), &list);
    std::vector<std::string> paths;
    if (got == X_FETCH_OK && list.format == 8) {
        char host[256] = "";
        gethostname(host, sizeof(host) - 1);
        paths = file_paths_from_uri_list((const char *)list.bytes.data(), list.bytes.size(), host);
    }
    int accepted = !paths.empty();
    if (accepted)
        drops.push_back(paths);
    send_to_source(x_atom("XdndFinished"), accepted, accepted ? (long)x_atom("XdndActionCopy") : 0,
                   0, 0);
}

void on_event(XEvent *event) {
    if (event->type != ClientMessage || event->xclient.format != 32)
        return;
    const XClientMessageEvent *m = &event->xclient;
    Window source = (Window)m->data.l[0];
    if (m->message_type == x_atom("XdndEnter")) {
        drag.source = source;
        drag.target = m->window;
        drag.version = (m->data.l[1] >> 24) & 0xFF;
        if (drag.version > XDND_VERSION)
            drag.version = XDND_VERSION;
        drag.offers_files = offers_files(m);
        return;
    }
    // Messages of a drag that did not enter first are not answered.
    if (drag.source == None || source != drag.source)
        return;
    if (m->message_type == x_atom("XdndPosition")) {
        // Accepted anywhere over the window; asked again at every move.
        Atom copy = x_atom("XdndActionCopy");
        send_to_source(x_atom("XdndStatus"), drag.offers_files ? 3 : 2, 0, 0,
                       drag.offers_files ? (long)copy : 0);
    } else if (m->message_type == x_atom("XdndLeave")) {
        drag.source = None;
    } else if (m->message_type == x_atom("XdndDrop")) {
        if (drag.offers_files)
            take_drop(drag.version >= 1 ? (Time)m->data.l[2] : CurrentTime);
        else
            send_to_source(x_atom("XdndFinished"), 0, 0, 0, 0);
        drag.source = None;
    }
}

void mark_drop_target(XExchange *x, Window window) {
    long version = XDND_VERSION;
    XChangeProperty(x->display, window, x_atom("XdndAware"), XA_ATOM, 32, PropModeReplace,
                    (const unsigned char *)&version, 1);
    long proxy = (long)x->window;
    XChangeProperty(x->display, window, x_atom("XdndProxy"), XA_WINDOW, 32, PropModeReplace,
                    (const unsigned char *)&proxy, 1);
}

} // namespace

void accept_dropped_files(void) {
    XExchange *x = x_exchange();
    if (!x)
        return;
    x_exchange_add_handler(on_event);
    // The proxy names itself, as the protocol asks.
    mark_drop_target(x, x->window);
    if (x->editor_window != None)
        mark_drop_target(x, x->editor_window);
    XFlush(x->display);
}

int take_dropped_files(std::vector<std::string> *paths) {
    x_exchange_pump();
    if (drops.empty())
        return 0;
    paths->swap(drops.front());
    drops.pop_front();
    return 1;
}
