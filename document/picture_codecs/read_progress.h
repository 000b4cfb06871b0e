// How far the reading of a picture has come, so that the window can show
// that the editor is at work while a large picture is read. The reading code
// only reports; what is shown, and when, is the interface's choice, through
// the hooks it sets at start-up. With no hooks set nothing is shown.
#pragma once

#include <stdint.h>

struct ReadProgressHooks {
    // A read begins.
    void (*begun)(void);
    // It has come through permille thousandths of its work.
    void (*advanced)(int permille);
    // It ended, read or refused.
    void (*ended)(void);
};

extern ReadProgressHooks read_progress_hooks;

// The steps of a read: reading the file, decoding it (a true-colour
// picture's colours are matched as it is decoded), and matching a palette
// picture's colours, each with its share of the whole.
enum ReadStep { READ_STEP_FILE, READ_STEP_DECODE, READ_STEP_MATCH };

// A read from its beginning to its end. Reads do not nest: a scope opened
// inside another reports as part of the outer one.
class ReadProgressScope {
  public:
    ReadProgressScope();
    ~ReadProgressScope();
    ReadProgressScope(const ReadProgressScope &) = delete;
    ReadProgressScope &operator=(const ReadProgressScope &) = delete;

  private:
    int outermost_;
};

// The read goes on to the given step.
void begin_read_step(ReadStep step);

// The current step has come through done of total.
void report_read_progress(int64_t done, int64_t total);
