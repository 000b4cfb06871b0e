// While a picture is read, the window shows that the editor is at work: once
// a read has taken a quarter of a second the pointer turns busy and the
// status strip says how far the read has come, until it ends.
#pragma once

#include <allegro.h>
#include <stdint.h>

enum { BUSY_SIGN_DELAY_MS = 250 };

// Lets the reading of pictures report to the sign. At start-up.
void start_busy_sign(void);

// What the sign reads the time from and draws on: the steady clock and the
// window in the program; tests put their own.
struct BusySignHooks {
    uint64_t (*now)(void); // nanoseconds
    BITMAP *(*target)(void);
};
extern BusySignHooks busy_sign_hooks;
