/*
 * Compares two bitmaps for a test and puts the reason for a mismatch in the returned result, so
 * the caller's EXPECT prints it.
 */
#include "tests/support/picture_compare.h"

::testing::AssertionResult same_picture(BITMAP *expected, BITMAP *actual) {
    if (!expected || !actual)
        return ::testing::AssertionFailure() << "no picture";
    // Sizes come first: getpixel gives -1 outside a bitmap, so the loops need equal bounds.
    if (expected->w != actual->w || expected->h != actual->h)
        return ::testing::AssertionFailure() << actual->w << " x " << actual->h << ", not "
                                             << expected->w << " x " << expected->h;
    for (int y = 0; y < expected->h; y++)
        for (int x = 0; x < expected->w; x++)
            if (getpixel(expected, x, y) != getpixel(actual, x, y))
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is " << getpixel(actual, x, y) << ", not "
                       << getpixel(expected, x, y);
    return ::testing::AssertionSuccess();
}
