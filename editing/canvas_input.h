// Mouse input on the editor window: frame strip, palette, tool bar, canvas.
#pragma once

// Samples the mouse once and acts on it; nothing at all while no avatar is open.
void canvas_input_tick(void);
