/*
 * Opens, closes and resets the stroke, the selection and the pipeline together, with the closing
 * also hooked to program exit.
 */
#include "editing/editing_setup.h"

#include <stdlib.h>

#include "document/history.h"
#include "editing/canvas_input.h"
#include "editing/colours.h"
#include "editing/editing_state.h"
#include "editing/selection.h"
#include "editing/stroke.h"
#include "editing/stroke_pipeline.h"
#include "editing/stroke_transforms.h"

static void close_at_exit(void) {
    close_editing();
}

int open_editing(void) {
    static int closes_at_exit = 0;
    // Registered after the library's own exit, so it runs before it.
    if (!closes_at_exit && atexit(close_at_exit) == 0)
        closes_at_exit = 1;
    // Stops at the first failure; pictures already made stay until close_editing lets them go.
    return open_stroke() && open_selection() && open_stroke_pipeline();
}

void close_editing(void) {
    close_stroke();
    close_selection();
    close_stroke_pipeline();
    forget_pointer_sample();
    set_current_face(0);
    set_current_tool(TOOL_PENCIL);
    set_left_colour(0);
    set_right_colour(0);
    set_mirror_drawing(0);
}

void reset_editing_state(void) {
    Stroke &s = the_stroke();
    // Also lets go of the stroke's undo guard, so none is held when the history is reset below.
    end_stroke();
    s.colour = 0;
    forget_selection();
    reset_history();
}
