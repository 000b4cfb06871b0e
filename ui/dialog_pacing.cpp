#include "ui/dialog_pacing.h"

DialogPacing dialog_pacing = {nullptr, nullptr};

void dialog_wait(int ms) {
    if (dialog_pacing.wait_ms)
        dialog_pacing.wait_ms(ms);
}
