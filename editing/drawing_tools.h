// The drawing tools, applied to the current frame once per tick of a stroke.
#pragma once

// Sets up the stroke on the tick a button goes down, then applies the current tool.
void apply_tool_tick(void);
