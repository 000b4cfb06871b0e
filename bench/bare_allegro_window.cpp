// The floor the editor is measured against: a bare Allegro window of the
// editor's size (times the scale given as the only argument, 1 without it),
// set up as a program would be (timer, keyboard and mouse installed), idling
// in a rest loop. Without the timer, rest() spins.
#include <allegro.h>
#include <stdlib.h>

int main(int argc, char **argv) {
    int scale = argc > 1 ? atoi(argv[1]) : 1;
    if (scale < 1 || scale > 4)
        return 2;
    if (allegro_init() != 0 || install_timer() != 0 || install_keyboard() != 0 ||
        install_mouse() < 0)
        return 1;
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 408 * scale, 440 * scale, 0, 0) != 0)
        return 1;
    clear_to_color(screen, makecol(0, 0, 64));
    while (!key[KEY_ESC])
        rest(10);
    return 0;
}
END_OF_MAIN()
