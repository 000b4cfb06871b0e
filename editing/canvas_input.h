// Mouse input on the editor window: frame strip, palette, tool bar, canvas.
#pragma once

// Samples the mouse once and acts on it; nothing at all while no avatar is open.
void canvas_input_tick(void);

// Ends the stroke under way, if any, before a command changes the frame: the
// frame keeps what the stroke drew, the command's result is not undone by
// the stroke's next tick, and a button still held draws nothing more until
// it is pressed again.
void end_stroke(void);

// For a document just made or read: no stroke, no selection, a new history.
void reset_editing_state(void);
