#include "app/main_loop.h"

#include <allegro.h>

#include "app/frame_pacer.h"
#include "app/logic_clock.h"
#include "app/session.h"
#include "document/history.h"
#include "editing/canvas_input.h"
#include "screen/render_screen.h"
#include "ui/history_commands.h"
#include "ui/shortcut_keys.h"

void logic_tick(void) {
    poll_shortcut_keys();
    canvas_input_tick();
    keep_history_recoverable(session.stroke_active);
    // A problem met in the middle of a stroke waits for its end.
    if (!session.stroke_active)
        tell_history_notice();
}

void run_main_loop(void) {
    // 1 while a frame has been drawn since the last logic tick ran.
    int drawn = 0;
    while (!session.quit_requested) {
        // Every due tick runs before anything is drawn, with no upper bound.
        while ((int)((unsigned)logic_clock_now() - (unsigned)logic_clock.ticks_done) > 0) {
            logic_tick();
            logic_clock.ticks_done++;
            drawn = 0;
        }
        if (drawn) {
            wait_before_retrace();
            vsync();
            restart_retrace_count();
            continue;
        }
        render_screen();
        drawn = 1;
    }
    delete_history_files();
}
