#include "editing/editing_state.h"

#include "document/history.h"
#include "state/session.h"

void end_stroke(void) {
    // A stroke only starts on a press, so the held button stays idle.
    session.stroke_active = 0;
}

void reset_editing_state(void) {
    session.stroke_color = 0;
    session.stroke_active = 0;
    session.selection_state = SEL_NONE;
    session.selection_rect = CellRect{0, 0, 0, 0};
    session.source_rect = CellRect{0, 0, 0, 0};
    reset_history();
}
