/*
 * Turns progress within one step into thousandths of the whole read and passes them to the hooks.
 * The outermost scope resets the shared step and last figure and sends begun and ended; nested
 * scopes only change the count. Reports made with no scope open are dropped.
 */
#include "document/picture_codecs/read_progress.h"

#include <stddef.h>

ReadProgressHooks read_progress_hooks = {NULL, NULL, NULL};

// Where each step begins, in thousandths of the read; the last ends at 1000.
static const int step_start[] = {0, 200, 900, 1000};

static int open_scopes = 0;
static int current_step = 0;
static int last_permille = -1;

ReadProgressScope::ReadProgressScope() : outermost_(open_scopes == 0) {
    open_scopes++;
    if (!outermost_)
        return;
    current_step = 0;
    last_permille = -1;
    if (read_progress_hooks.begun)
        read_progress_hooks.begun();
}

ReadProgressScope::~ReadProgressScope() {
    open_scopes--;
    if (outermost_ && read_progress_hooks.ended)
        read_progress_hooks.ended();
}

void begin_read_step(ReadStep step) {
    current_step = step;
    // Reports the step's own start, 200 for READ_STEP_DECODE.
    report_read_progress(0, 1);
}

void report_read_progress(int64_t done, int64_t total) {
    if (!open_scopes || !read_progress_hooks.advanced || total <= 0)
        return;
    if (done > total)
        done = total;
    if (done < 0)
        done = 0;
    int share = step_start[current_step + 1] - step_start[current_step];
    // Decoding 5 rows of 10 gives 200 + 5 * 700 / 10 = 550.
    int permille = step_start[current_step] + (int)(done * share / total);
    // The hook hears of each thousandth once, however often rows end.
    if (permille == last_permille)
        return;
    last_permille = permille;
    read_progress_hooks.advanced(permille);
}
