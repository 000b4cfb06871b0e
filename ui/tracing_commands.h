// The tracing picture's commands: choosing a picture to trace and removing it.
#pragma once

// Asks for a picture, reads it as Load Image does and shows it faintly
// behind the canvas; a picture that cannot be read is told, and the one
// shown before stays. Returns 1.
int cmd_tracing_picture(void);
// Hides the tracing picture and lets it go. Returns 1.
int cmd_remove_tracing_picture(void);
// 1 while a tracing picture is shown.
int tracing_picture_shown(void);
