// Tells the main loop when composing a frame could change the picture.
//
// The picture is made from the editor's state, and the code that changes
// anything it shows notes the change (state/shown_changes.h, note_shown_change).
// A frame is composed when a change was noted since the last one, or when
// something other than the editor drew on the window (a dialog): never
// otherwise, however long the editor stays idle.
#pragma once

// After the due ticks ran: 1 when the frame must be composed.
int frame_may_differ(void);
// After composing: the changes noted so far are shown.
void frame_composed(void);
// Forgets everything seen so far: the next frame is composed.
void frame_watch_reset(void);
