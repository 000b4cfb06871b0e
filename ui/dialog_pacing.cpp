/*
 * Calls whichever pacing hooks are set; the wait shows first, so what was drawn is visible while
 * it lasts.
 */
#include "ui/dialog_pacing.h"

DialogPacing dialog_pacing = {nullptr, nullptr, nullptr};

void dialog_show(void) {
    if (dialog_pacing.show)
        dialog_pacing.show();
}

void dialog_wait(int ms) {
    dialog_show();
    if (dialog_pacing.wait_ms)
        dialog_pacing.wait_ms(ms);
}
