#include "app/main_loop.h"

#include <allegro.h>

#include "app/frame_pacer.h"
#include "app/frame_watch.h"
#include "app/input_wake.h"
#include "app/logic_clock.h"
#include "state/shown_changes.h"
#include "document/history.h"
#include "editing/canvas_input.h"
#include "editing/stroke.h"
#include "platform/monotonic_clock.h"
#include "platform/monotonic_sleep.h"
#include "platform/process_signals.h"
#include "platform/system_clipboard.h"
#include "screen/present.h"
#include "ui/editor_screen.h"
#include "screen/status_line.h"
#include "ui/drop_commands.h"
#include "ui/file_commands.h"
#include "ui/history_commands.h"
#include "ui/remembered_settings.h"
#include "ui/shortcut_keys.h"

// Ticks that hold the thread this long have shown a dialog or a message on
// the window (nothing else takes a tick anywhere near it).
static const uint64_t LONG_TICKS = MONOTONIC_TICKS_PER_SECOND / 10;

void logic_tick(void) {
    // Other programs pasting the editor's copy are answered at once.
    serve_clipboard_requests();
    poll_shortcut_keys();
    canvas_input_tick();
    open_dropped_files();
    if (status_notice_expired())
        note_shown_change();
    keep_history_recoverable(stroke_under_way());
    // A problem met in the middle of a stroke waits for its end.
    if (!stroke_under_way()) {
        tell_history_notice();
        keep_settings_current();
    }
}

int may_sleep_until_input(int quiet_ticks) {
    return quiet_ticks >= IDLE_AFTER_TICKS && !stroke_under_way() && !input_held() &&
           !history_write_due() && !settings_write_waiting();
}

void end_if_system_asks(void) {
    int signal_number = end_request_signal();
    if (!signal_number)
        return;
    end_history_unasked();
    end_by_signal(signal_number);
}

void run_main_loop(void) {
    // 1 while the picture after the last tick has been drawn.
    int drawn = 0;
    int retrace_measured = 0;
    // Ticks in a row that changed nothing shown, with nothing held.
    int quiet_ticks = 0;
    while (!quit_requested()) {
        end_if_system_asks();
        // Every due tick runs before anything is drawn, with no upper bound.
        uint64_t ticks_start = monotonic_now();
        while (logic_clock_now() - logic_clock.ticks_done > 0) {
            unsigned before = shown_revision();
            logic_tick();
            logic_clock.ticks_done++;
            quiet_ticks = shown_revision() == before && !input_held() ? quiet_ticks + 1 : 0;
            drawn = 0;
        }
        if (drawn) {
            if (may_sleep_until_input(quiet_ticks)) {
                // Nothing changes until input arrives; timed work (a failed
                // history write tried again) still gets a tick every second.
                pacer_sleep_until_input(monotonic_now() + IDLE_TICK_NS);
                logic_clock_wake();
                continue;
            }
            // Nothing can change the picture before the next tick is due.
            pacer_sleep_until(logic_clock_next_due());
            continue;
        }
        if (monotonic_now() - ticks_start > LONG_TICKS)
            invalidate_screen();
        if (frame_may_differ()) {
            render_editor_screen();
            frame_composed();
        }
        drawn = 1;
        // Measured once the first frame shows, so start-up does not wait for it.
        if (!retrace_measured) {
            measure_retrace();
            retrace_measured = 1;
        }
    }
    delete_history_files();
    keep_clipboard_after_exit();
}
