// The editor's icon: the pencil button of its own tool bar picture.
#pragma once

#include <allegro.h>
#include <stdint.h>

// Size of the button in the tool bar picture.
enum { EDITOR_ICON_CELL = 32 };

// Draws the icon at size x size into argb, row by row, each pixel
// 0xAARRGGBB and opaque: below the button's size each pixel the mean of the
// part of the button it covers, else the button's pixel under it. tool_bar: a tool bar picture
// whose pencil button is raised; palette: its colours. 0 when the picture is too small.
int draw_editor_icon(BITMAP *tool_bar, const RGB *palette, int size, uint32_t *argb);
