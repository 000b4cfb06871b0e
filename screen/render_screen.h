// Composes the editor window in the back buffer and shows it once per frame.
#pragma once

// Composition only: no pacing, no copy to the screen.
void compose_screen(void);

// compose_screen, the wait for the display, and one blit to the window.
void render_screen(void);
