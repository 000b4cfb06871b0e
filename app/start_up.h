// Start-up: library, input, filters, pacing, window, resources, work bitmaps.
#pragma once

#include <allegro.h>
#include <stddef.h>

// 1 when everything is ready, 0 on the first failure (after its message).
// The window opens at scale_asked (1 to 4), or, with 0, at the largest scale
// that fits the desktop.
int start_up(int scale_asked);

// The scale the window opens at when none is asked: the largest that fits
// the desktop, 1 when its size is not known.
int first_window_scale(void);
// The scale the window opens at: the one asked on the command line, else
// the one remembered (made the largest that fits the whole desktop when the
// desktop no longer has room for it; start-up then says so in the status
// line), else the first start's.
int start_window_scale(int scale_asked, int remembered);

// The resource datafile's name, and where it is read: the file start-up
// found (see app/data_files.h), the name in the working directory until then.
extern const char *const RESOURCE_FILE;
extern char resource_file_path[1024];
// Object names inside it, as the editor asks for them.
extern const char *const PALETTE_OBJECT;
extern const char *const PATTERN_OBJECT;
extern const char *const PALETTE_GRID_OBJECT;
extern const char *const PALETTE_FRAME_OBJECT;
// "drawing_tool_<i>.pcx".
const char *tool_bar_object(int tool);

// Name of the first resource that cannot be opened (the datafile itself or
// "<datafile>#<object>"), or none when all are there.
const char *find_missing_resource(void);

// Finds the datafile and the help text beside the executable, in the
// installed share folder or in the working directory. 0 when the datafile is
// nowhere, with places listing where it was looked for.
int locate_data_files(char *places, size_t size);

// The game palette from the datafile, which needs neither a window nor the
// rest of the resources. 1, or 0 with *failed naming what could not be read.
int load_game_palette(RGB *palette, const char **failed);

// Steps that need no window: the game palette, the pictures and the work
// bitmaps. Each returns 1, or 0 with *failed naming what could not be made.
int load_resources(const char **failed);
int create_work_bitmaps(void);
