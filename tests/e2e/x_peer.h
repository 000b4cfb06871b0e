// Another program on the test's X server, as the editor meets one on a
// desktop: it reads what the editor put on the CLIPBOARD, offers pictures
// there for Paste (also as a hostile owner: one that never answers, refuses
// slowly, answers late, trickles its answer in increments or never ends
// it), and drops files on a window by the XDND protocol.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A selection's contents as an owner handed them over.
struct SelectionContents {
    std::string type; // the atom's name
    int format = 0;
    std::string bytes;
};

// Asks the owner of the selection (e.g. "CLIPBOARD") for target and waits
// for the answer, in increments where the owner sends them so. False when
// the owner refused, or did not answer within timeout_ms; why says which.
bool read_selection(const std::string &display_name, const std::string &selection,
                    const std::string &target, SelectionContents *contents, std::string *why,
                    int timeout_ms = 5000);

// The names of the targets the selection's owner offers.
std::vector<std::string> selection_targets(const std::string &display_name,
                                           const std::string &selection);

// Owns a selection on a connection and a thread of its own and serves it
// until destroyed (or until another program takes the selection).
class SelectionOwner {
  public:
    enum Manner {
        ANSWERS,            // every request answered at once
        NEVER_ANSWERS,      // requests are taken and left without an answer
        IN_INCREMENTS,      // each answer sent in pieces of increment bytes
        UNTIL_TRIES_DONE,   // as ANSWERS; see served_requests
        SLOW_REFUSALS,      // every request refused, each after delay_ms
        LATE_ANSWERS,       // every request answered in full, each after delay_ms
        ENDLESS_INCREMENTS, // as IN_INCREMENTS, but the pieces never end
    };
    // contents: by target name, the bytes given for it (as type target,
    // format 8). TARGETS is answered with their names. In increments, each
    // piece waits delay_ms before it is sent.
    SelectionOwner(const std::string &display_name, const std::string &selection,
                   std::map<std::string, std::string> contents, Manner manner = ANSWERS,
                   size_t increment = 4096, int delay_ms = 0);
    ~SelectionOwner();
    // True once the selection is owned.
    bool ok() const {
        return owned_;
    }
    // The targets asked for so far, in order.
    std::vector<std::string> requests() const;
    // True when the selection was taken away by another program.
    bool lost() const {
        return lost_;
    }

  private:
    void serve();
    void answer(const XSelectionRequestEvent &r);
    // Waits delay_ms, or less when the owner is being destroyed: false then.
    bool pause();
    Display *dpy_ = nullptr;
    Window window_ = 0;
    Atom selection_ = 0;
    std::map<std::string, std::string> contents_;
    Manner manner_;
    size_t increment_;
    int delay_ms_;
    // The one transfer in increments under way.
    struct Transfer {
        Window requestor = 0;
        Atom property = 0, type = 0;
        const std::string *data = nullptr;
        size_t at = 0;
        bool done = true;
    } transfer_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> owned_{false};
    std::atomic<bool> lost_{false};
    mutable std::mutex lock_;
    std::vector<std::string> requests_;
    std::thread thread_;
    int wake_[2] = {-1, -1};
};

// Keeps the clipboard's contents when their owner goes, as a desktop's
// clipboard manager does: it owns CLIPBOARD_MANAGER, and asked to save the
// CLIPBOARD's targets (SAVE_TARGETS), it reads each from the CLIPBOARD's
// owner before it answers.
class ClipboardKeeper {
  public:
    explicit ClipboardKeeper(const std::string &display_name);
    ~ClipboardKeeper();
    bool ok() const {
        return owned_;
    }
    // Waits up to timeout_ms for a hand-over; true with what was kept, by
    // target.
    bool kept(std::map<std::string, std::string> *contents, int timeout_ms);

  private:
    void serve();
    std::string display_name_;
    Display *dpy_ = nullptr;
    Window window_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> owned_{false};
    std::atomic<bool> done_{false};
    std::map<std::string, std::string> kept_;
    std::thread thread_;
    int wake_[2] = {-1, -1};
};

// What an XDND drop came to.
struct DropOutcome {
    bool aware = false;    // the window under the pointer takes drops
    bool accepted = false; // its status accepted the offered list
    bool finished = false; // it told the drop finished
    bool finished_accepted = false;
    std::string asked_target; // what it asked the dropped data as
    std::string why;          // what went wrong, when something did
};

// Drags a text/uri-list holding uri_list from a window of a new connection
// over the top-level window at window pixel (x, y) and drops it there, as a
// file manager does: enter, one position, the status awaited, drop, the
// target's request for the list served, its finish awaited.
DropOutcome drop_uri_list(const std::string &display_name, Window target, int x, int y,
                          const std::string &uri_list, int timeout_ms = 5000);

// A file: URI for a path, every byte outside the unreserved ones
// percent-escaped.
std::string file_uri(const std::string &path);
