// Whole-frame changes of the current frame: shifts with wrap-around, quarter
// turns, mirror and flip. Each is one undo step when it changes the face
// (none when the face comes out as it was) and returns 1.
#pragma once

int shift_frame_left(void);
int shift_frame_right(void);
int shift_frame_up(void);
int shift_frame_down(void);
int turn_frame_clockwise(void);
int turn_frame_counter_clockwise(void);
int mirror_frame(void);
int flip_frame(void);
