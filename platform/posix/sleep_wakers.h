// What else ends the main loop's sleep on this system: input on another
// descriptor (the editor's own X connection, which other programs' clipboard
// requests and drops arrive on).
#pragma once

// Input on descriptor also ends sleep_until_monotonic_or_woken; -1 for none.
// From the sleeping thread.
void wake_sleep_on_input_of(int descriptor);
