// Mouse input on the editor window and the drawing tools, once per logic tick.
#pragma once

void canvas_input_tick(void);
void apply_tool_tick(void);
