// Tells the main loop when composing a frame could change the picture.
//
// The picture is made from the editor's state, which only input moves. Once
// the composed frames have come out the same for a while, and neither the
// input nor the state record has changed since the last one, composing again
// would give the same picture: the frame is skipped. Anything else (input,
// a changed state record, a window drawn on by a dialog) composes at once,
// and a frame is composed every FRAME_WATCH_RECHECK ticks regardless, so a
// change that none of these shows is still drawn within a fraction of a second.
#pragma once

enum { FRAME_WATCH_SETTLE = 60, FRAME_WATCH_RECHECK = 15 };

// After the due ticks ran: 1 when the frame must be composed.
int frame_may_differ(void);
// After composing: whether the picture changed. Takes the snapshot that the
// next frame_may_differ compares with.
void frame_composed(int changed);
// Forgets everything seen so far: the next frame is composed.
void frame_watch_reset(void);
