// While a picture is read, or the editor waits on another program, the
// window shows that the editor is at work: once it has taken a quarter of a
// second the pointer turns busy and the status strip says how far the read
// has come, or what is waited for, until it ends.
#pragma once

#include <allegro.h>
#include <stdint.h>

enum { BUSY_SIGN_DELAY_MS = 250 };

// Lets the reading of pictures report to the sign. At start-up.
void start_busy_sign(void);

// While the editor waits on another program (the owner of the clipboard at
// Paste), the same sign after the same quarter second, with the two lines
// given in the status strip: called every few milliseconds of the wait, and
// busy_wait_ended once it is over.
void busy_wait_goes_on(const char *line1, const char *line2);
void busy_wait_ended(void);

// What the sign reads the time from and draws on: the steady clock and the
// window in the program; tests put their own.
struct BusySignHooks {
    uint64_t (*now)(void); // nanoseconds
    BITMAP *(*target)(void);
};
extern BusySignHooks busy_sign_hooks;
