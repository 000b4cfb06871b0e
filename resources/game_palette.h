// The game's 256-colour palette, as the resource generator draws with it.
#pragma once

#include <allegro.h>

// Fills pal (components 0..63): entry 0 the see-through index, greys, skin,
// hair, eye and lip ramps, bright hues. No colour appears twice. Returns the
// number of entries made, which is 256.
int make_game_palette(RGB *pal);

// Index of the exact colour (components 0..63); -1 when it is not there.
int palette_index(const RGB *pal, int r, int g, int b);
