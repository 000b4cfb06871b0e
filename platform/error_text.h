// A failure told in the system's own words, as its other programs tell it:
// the C library's on POSIX, Windows' message table on Windows.
#pragma once

// The text for an errno value set by one of the editor's calls or by the
// platform below it. On Windows the system's own error behind the value,
// when the platform's call met one, is what is told. The text stays until
// the next call on the same thread.
const char *error_text(int number);
