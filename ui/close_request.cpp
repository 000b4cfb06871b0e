/*
 * Holds one atomic close flag; repeated requests merge, and taking it clears it.
 */
#include "ui/close_request.h"

#include <atomic>

static std::atomic<int> close_pressed{0};

void request_close(void) {
    close_pressed = 1;
}

int close_request_pending(void) {
    return close_pressed.load();
}

int take_close_request(void) {
    return close_pressed.exchange(0);
}
