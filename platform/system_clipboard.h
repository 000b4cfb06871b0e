// The system's clipboard, for pictures: what the editor copies is offered
// there to other programs, and a picture another program put there can be
// taken for Paste. Everything another program hands over is bounded and
// waited for with a time limit, so a program that never answers cannot hold
// the editor.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

// How a picture travels between programs.
enum ClipboardFormat {
    CLIPBOARD_PNG,   // a PNG file's bytes
    CLIPBOARD_BMP,   // a BMP file's bytes
    CLIPBOARD_DIB,   // a BMP without its 14-byte file header
    CLIPBOARD_DIBV5, // the same with a version 5 header, which carries alpha
};

// A picture in one of those encodings.
struct ClipboardPicture {
    ClipboardFormat format;
    std::vector<unsigned char> bytes;
};

// The formats this system's clipboard trades pictures in, most faithful
// first; *count gets how many.
const ClipboardFormat *clipboard_formats(int *count);

// Offers the picture, in every encoding given, to other programs in place of
// whatever the clipboard held. 1 on success; 0 with the reason.
int put_clipboard_picture(const ClipboardPicture *encodings, int count, char *reason,
                          size_t reason_size);

// 1 when another program has put something on the clipboard since the editor
// last put its picture there; when the editor never did, 1 whenever the
// clipboard holds something at all.
int clipboard_changed_by_others(void);

enum ClipboardTake {
    CLIPBOARD_TAKEN,      // the picture's bytes are in *picture
    CLIPBOARD_NO_PICTURE, // the clipboard holds no picture in a format asked for
    CLIPBOARD_FAILED,     // there is one, but it could not be taken: reason says why
    CLIPBOARD_GIVEN_UP,   // the user gave up waiting for it
};
// How long a take may wait for the program that holds the clipboard: until
// deadline (on monotonic_now's clock) in all, however that program answers,
// and only while still_wanted, when given, says 1. It is asked every few
// milliseconds of a wait, so that the user can give up at once. Whatever
// comes after the wait ended is dropped.
struct ClipboardWait {
    uint64_t deadline;
    int (*still_wanted)(void);
};
// Takes the clipboard's picture in the first of the wanted formats that it
// offers, at most max_bytes of it, within wait.
ClipboardTake take_clipboard_picture(const ClipboardFormat *wanted, int wanted_count,
                                     size_t max_bytes, const ClipboardWait &wait,
                                     ClipboardPicture *picture, char *reason, size_t reason_size);

// Answers the requests of programs that paste the editor's picture. Called
// on every logic tick and while a dialog waits; cheap when none waits.
void serve_clipboard_requests(void);

// Before the program ends: where the system keeps the clipboard's contents
// beyond the life of the program that put them there, hands the editor's
// picture over, so it can still be pasted after the editor is gone.
void keep_clipboard_after_exit(void);
