// The editor's screen as a frame shows it: what the editing layer has to
// show gathered and handed to the screen's composition.
#pragma once

#include "screen/shown_editing.h"

// The face, tool, colours, pointer, hover, mirror drawing and selection as
// the window shows them now.
ShownEditing shown_editing(void);

// compose_screen and render_screen with them.
void compose_editor_screen(void);
int render_editor_screen(void);
