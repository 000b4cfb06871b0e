// Comparing pictures in tests: bitmaps pixel by pixel, with the first
// difference told.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

// Same size and every pixel of actual equals expected's; else where the first
// difference lies and what each holds there.
::testing::AssertionResult same_picture(BITMAP *expected, BITMAP *actual);
