#include "screen/layout.h"

const InterfaceRgb interface_rgb[INTERFACE_COLOURS] = {
    {0, 0, 64},      // COLOUR_BACKGROUND
    {0, 0, 0},       // COLOUR_FRAME_STRIP
    {64, 58, 64},    // COLOUR_FRAME_HOVERED
    {0, 128, 0},     // COLOUR_FRAME_CURRENT
    {255, 255, 255}, // COLOUR_TEXT
    {0, 0, 0},       // COLOUR_DARK_MARK
    {255, 255, 255}, // COLOUR_LIGHT_MARK
    // Mid grey: it shows on the see-through pattern's light greys and on dark pixels.
    {128, 128, 128}, // COLOUR_GRID
    {0, 0, 0},       // COLOUR_LOUPE_EMPTY
    {0, 0, 0},       // COLOUR_DIALOG_TEXT
    {192, 192, 192}, // COLOUR_DIALOG_FACE
    {128, 128, 128}, // COLOUR_DIALOG_SHADOW
    {255, 255, 255}, // COLOUR_DIALOG_LIGHT
    {0, 0, 128},     // COLOUR_DIALOG_TITLE
};

int interface_colour(InterfaceColour c) {
    const InterfaceRgb &rgb = interface_rgb[c];
    return makecol(rgb.r, rgb.g, rgb.b);
}
