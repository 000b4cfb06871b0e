#include "editing/canvas_input.h"

#include "app/session.h"

void canvas_input_tick(void) {
    if (!session.avatar)
        return;
}

void apply_tool_tick(void) {}
