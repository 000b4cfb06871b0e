// How the modal loops (dialogs, the menus) give up the processor between
// updates, and what follows a dialog: the program puts the frame pacer's
// millisecond wait and the logic clock's resync here at start-up. Unset, the
// loops run on without waiting.
#pragma once

struct DialogPacing {
    void (*wait_ms)(int ms);
    void (*after_dialog)(void);
};
extern DialogPacing dialog_pacing;

// Waits about ms milliseconds through dialog_pacing.
void dialog_wait(int ms);
