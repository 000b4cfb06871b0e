// The size of the user's desktop, for choosing how large a window to open.
#pragma once

// The desktop's width and height in the display's own pixels (on Windows
// also for a program the system scales: its real pixels, not the ones it is
// told of). 1 with them; 0 when the system does not tell. Needs the library
// started.
int desktop_size(int *width, int *height);
