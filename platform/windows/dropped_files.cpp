// Windows: WM_DROPFILES, taken on the window's thread and handed to the
// main thread through a queue.
#include "platform/dropped_files.h"

#include <allegro.h>
#include <winalleg.h>
#include <shellapi.h>

#include <deque>

#include "platform/monotonic_sleep.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/window_messages.h"

namespace {

CRITICAL_SECTION queue_lock;
std::deque<std::vector<std::string>> drops;
// Set once the window takes drops; read by the main thread before locking.
volatile LONG accepting;

// The dropped files' names; those that are not valid text are left out.
std::vector<std::string> names_of(HDROP drop) {
    std::vector<std::string> paths;
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, NULL, 0);
    for (UINT i = 0; i < count; i++) {
        UINT length = DragQueryFileW(drop, i, NULL, 0);
        if (length == 0 || length > 32767)
            continue;
        std::wstring name(length + 1, L'\0');
        if (DragQueryFileW(drop, i, &name[0], length + 1) != length)
            continue;
        std::string path;
        if (wide_to_utf8(name.c_str(), length, &path) && !path.empty())
            paths.push_back(path);
    }
    return paths;
}

int on_message(HWND, UINT message, WPARAM wparam, LPARAM, int *result) {
    if (message != WM_DROPFILES)
        return 1;
    HDROP drop = (HDROP)wparam;
    std::vector<std::string> paths = names_of(drop);
    DragFinish(drop);
    if (!paths.empty()) {
        EnterCriticalSection(&queue_lock);
        drops.push_back(paths);
        LeaveCriticalSection(&queue_lock);
        wake_monotonic_sleep();
    }
    *result = 0;
    return 0;
}

} // namespace

void accept_dropped_files(void) {
    HWND window = win_get_window();
    if (!window || accepting)
        return;
    InitializeCriticalSection(&queue_lock);
    add_window_message_handler(on_message);
    DragAcceptFiles(window, TRUE);
    InterlockedExchange(&accepting, 1);
}

int take_dropped_files(std::vector<std::string> *paths) {
    if (!accepting)
        return 0;
    EnterCriticalSection(&queue_lock);
    int taken = !drops.empty();
    if (taken) {
        paths->swap(drops.front());
        drops.pop_front();
    }
    LeaveCriticalSection(&queue_lock);
    return taken;
}
