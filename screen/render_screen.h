// Composes the editor window in the back buffer and shows it.
#pragma once

#include "screen/shown_editing.h"

// Composition only: no pacing, no copy to the screen.
void compose_screen(const ShownEditing &shown);

// compose_screen, then what changed is copied to the window after the wait
// for the display. 1 when the window's picture changed.
int render_screen(const ShownEditing &shown);
