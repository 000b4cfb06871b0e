#include "platform/desktop_size.h"

#include <windows.h>

// A program that has not declared itself aware of the display's scaling is
// told a smaller desktop by HORZRES (and by Allegro, which asks that); the
// DESKTOP counts are the display's real pixels in any case.
int desktop_size(int *width, int *height) {
    HDC dc = GetDC(NULL);
    if (!dc)
        return 0;
    int w = GetDeviceCaps(dc, DESKTOPHORZRES), h = GetDeviceCaps(dc, DESKTOPVERTRES);
    ReleaseDC(NULL, dc);
    if (w <= 0 || h <= 0)
        return 0;
    *width = w;
    *height = h;
    return 1;
}
