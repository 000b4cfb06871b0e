// How the modal loops (dialogs, the menus) give up the processor between
// updates, what follows a dialog, and how what a dialog drew reaches the
// window: the program puts the frame pacer's millisecond wait, the logic
// clock's resync and the copy of the editor's picture to the window (the
// dialogs draw on that picture, in editor pixels) here at start-up. Unset,
// the loops run on without waiting and nothing is copied.
#pragma once

struct DialogPacing {
    void (*wait_ms)(int ms);
    void (*after_dialog)(void);
    void (*show)(void);
};
extern DialogPacing dialog_pacing;

// Shows what the dialogs drew, then waits about ms milliseconds, through
// dialog_pacing.
void dialog_wait(int ms);
// Shows what the dialogs drew at once.
void dialog_show(void);
