// Windows: pictures as device-independent bitmaps, CF_DIBV5 (with alpha)
// and CF_DIB, handed to the system whole, so they stay on the clipboard
// after the editor ends. Other programs' pictures are also taken in the
// registered "PNG" format, which keeps their alpha whole.
#include "platform/system_clipboard.h"

#include <allegro.h>
#include <stdio.h>
#include <string.h>
#include <winalleg.h>

namespace {

const ClipboardFormat FORMATS[] = {CLIPBOARD_DIBV5, CLIPBOARD_DIB};

// The clipboard's count of changes just after the editor's last put; 0
// before the first.
DWORD own_sequence;

void set_reason(char *reason, size_t size, const char *text) {
    if (reason && size)
        snprintf(reason, size, "%s", text);
}

UINT system_format(ClipboardFormat format) {
    switch (format) {
    case CLIPBOARD_PNG: {
        // Registered once by the first program that asked; the same number
        // for every program of the session.
        static UINT png = RegisterClipboardFormatW(L"PNG");
        return png;
    }
    case CLIPBOARD_DIB:
        return CF_DIB;
    case CLIPBOARD_DIBV5:
        return CF_DIBV5;
    default:
        return 0;
    }
}

// Another program may hold the clipboard open for a moment.
int open_clipboard(void) {
    for (int attempt = 0; attempt < 10; attempt++) {
        if (OpenClipboard(win_get_window()))
            return 1;
        Sleep(20);
    }
    return 0;
}

} // namespace

const ClipboardFormat *clipboard_formats(int *count) {
    *count = (int)(sizeof(FORMATS) / sizeof(FORMATS[0]));
    return FORMATS;
}

int put_clipboard_picture(const ClipboardPicture *encodings, int count, char *reason,
                          size_t reason_size) {
    if (!open_clipboard()) {
        set_reason(reason, reason_size, "Another program keeps it open.");
        return 0;
    }
    int put = EmptyClipboard() != 0;
    for (int i = 0; put && i < count; i++) {
        UINT format = system_format(encodings[i].format);
        if (!format)
            continue;
        const std::vector<unsigned char> &bytes = encodings[i].bytes;
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        void *to = memory ? GlobalLock(memory) : NULL;
        if (!to) {
            if (memory)
                GlobalFree(memory);
            put = 0;
            break;
        }
        memcpy(to, bytes.data(), bytes.size());
        GlobalUnlock(memory);
        // The system owns the memory once it has taken it.
        if (!SetClipboardData(format, memory)) {
            GlobalFree(memory);
            put = 0;
        }
    }
    CloseClipboard();
    if (!put) {
        set_reason(reason, reason_size, "The system did not take the picture.");
        return 0;
    }
    own_sequence = GetClipboardSequenceNumber();
    return 1;
}

int clipboard_changed_by_others(void) {
    if (own_sequence && GetClipboardSequenceNumber() == own_sequence)
        return 0;
    return CountClipboardFormats() > 0;
}

// The system itself asks the program that holds the clipboard for a
// picture it has not rendered yet; there is no wait of the editor's own to
// bound or give up.
ClipboardTake take_clipboard_picture(const ClipboardFormat *wanted, int wanted_count,
                                     size_t max_bytes, const ClipboardWait &,
                                     ClipboardPicture *picture, char *reason, size_t reason_size) {
    int w = 0;
    while (w < wanted_count &&
           (!system_format(wanted[w]) || !IsClipboardFormatAvailable(system_format(wanted[w]))))
        w++;
    if (w == wanted_count)
        return CLIPBOARD_NO_PICTURE;
    if (!open_clipboard()) {
        set_reason(reason, reason_size, "Another program keeps it open.");
        return CLIPBOARD_FAILED;
    }
    ClipboardTake result = CLIPBOARD_FAILED;
    HANDLE memory = GetClipboardData(system_format(wanted[w]));
    SIZE_T size = memory ? GlobalSize(memory) : 0;
    const unsigned char *from = memory ? (const unsigned char *)GlobalLock(memory) : NULL;
    if (!from || size == 0) {
        set_reason(reason, reason_size, "The program that put it there did not give it.");
    } else if (size > max_bytes) {
        set_reason(reason, reason_size, "The picture on it is too large.");
    } else {
        picture->format = wanted[w];
        picture->bytes.assign(from, from + size);
        result = CLIPBOARD_TAKEN;
    }
    if (from)
        GlobalUnlock(memory);
    CloseClipboard();
    return result;
}

void serve_clipboard_requests(void) {
    // The system holds the picture itself and answers for the editor.
}

void keep_clipboard_after_exit(void) {
    // The picture was handed over whole; it stays when the editor ends.
}
