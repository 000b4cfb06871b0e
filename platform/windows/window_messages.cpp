#include "platform/windows/window_messages.h"

#include <atomic>

namespace {

const int MAX_HANDLERS = 4;
// Added from the main thread, read on the window's: each slot is filled
// before the count that makes it visible.
WindowMessageHandler handlers[MAX_HANDLERS];
std::atomic<int> handler_count{0};

int dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam, int *result) {
    int count = handler_count.load(std::memory_order_acquire);
    for (int i = 0; i < count; i++)
        if (handlers[i](window, message, wparam, lparam, result) == 0)
            return 0;
    return 1;
}

} // namespace

void add_window_message_handler(WindowMessageHandler handler) {
    int count = handler_count.load(std::memory_order_relaxed);
    for (int i = 0; i < count; i++)
        if (handlers[i] == handler)
            return;
    if (count == MAX_HANDLERS)
        return;
    handlers[count] = handler;
    handler_count.store(count + 1, std::memory_order_release);
    if (count == 0)
        win_set_msg_pre_proc(dispatch);
}
