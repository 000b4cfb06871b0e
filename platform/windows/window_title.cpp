#include "platform/window_title.h"

#include <allegro.h>
#include <winalleg.h>

#include "platform/windows/wide_text.h"
#include "platform/windows/window_messages.h"

// The library's window is an ANSI one: a title set on it the usual way passes
// through the ANSI code page and loses the letters outside it. The wide
// default handler stores the title as given, when the window's own thread
// calls it; this message asks that thread to.
static UINT set_title_message(void) {
    static UINT message = RegisterWindowMessageW(L"ZarvoAvatarEditorSetTitle");
    return message;
}

// Runs on the window's thread before the library's handling. 0 when handled.
static int before_library(HWND window, UINT message, WPARAM, LPARAM lparam, int *result) {
    if (!message || message != set_title_message())
        return 1;
    *result = (int)DefWindowProcW(window, WM_SETTEXT, 0, lparam);
    return 0;
}

void set_window_title_utf8(const char *title) {
    std::wstring wide;
    HWND window = win_get_window();
    if (!window || !set_title_message() || !utf8_to_wide(title, &wide)) {
        set_window_title(title);
        return;
    }
    add_window_message_handler(before_library);
    // Sent, not posted: the text is read before this returns.
    SendMessageW(window, set_title_message(), 0, (LPARAM)wide.c_str());
}

WindowTitleLayout window_title_layout(void) {
    return TITLE_DOCUMENT_FIRST;
}
