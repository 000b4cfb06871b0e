// Mouse input on the editor window: frame strip, palette, tool bar, canvas.
#pragma once

// The pointer as the last logic tick sampled it, and what lay under it.
struct PointerSample {
    int x, y; // window position (editor pixels)
    int buttons;
    int previous_buttons; // the tick before
    int hold_count;       // ticks the left button has been held
    // The face, palette colour and tool under the pointer; -1 none. Over the
    // canvas the hovered colour is the pixel's.
    int hover_face, hover_colour, hover_tool;
};

const PointerSample &pointer_sample(void);

// Samples the mouse once and acts on it; nothing at all while no avatar is open.
void canvas_input_tick(void);

// Forgets the pointer, as before the first tick.
void forget_pointer_sample(void);
