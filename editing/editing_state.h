// The editing layer's part of the state record: the stroke under way and the
// selection, ended or cleared when a command or a new document calls for it.
#pragma once

// Ends the stroke under way, if any, before a command changes the frame: the
// frame keeps what the stroke drew, the command's result is not undone by
// the stroke's next tick, and a button still held draws nothing more until
// it is pressed again.
void end_stroke(void);

// For a document just made or read: no stroke, no selection, a new history.
void reset_editing_state(void);
