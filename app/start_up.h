// Start-up: library, input, filters, pacing, window, resources, work bitmaps.
#pragma once

// 1 when everything is ready, 0 on the first failure (after its message).
int start_up(void);

// The resource datafile, looked for in the working directory.
extern const char *const RESOURCE_FILE;
// Object names inside it, as the editor asks for them.
extern const char *const PALETTE_OBJECT;
extern const char *const PATTERN_OBJECT;
extern const char *const PALETTE_GRID_OBJECT;
extern const char *const PALETTE_FRAME_OBJECT;
// "drawing_tool_<i>.pcx".
const char *tool_bar_object(int tool);

// Name of the first resource that cannot be opened ("zarvo.dat" itself or
// "zarvo.dat#<object>"), or none when all are there.
const char *find_missing_resource(void);

// Steps that need no window: the game palette, the pictures and the work
// bitmaps. Each returns 1, or 0 with *failed naming what could not be made.
int load_resources(const char **failed);
int create_work_bitmaps(void);
