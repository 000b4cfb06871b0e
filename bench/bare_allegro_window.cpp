// The floor the editor is measured against: a bare Allegro window of the
// editor's size, set up as a program would be (timer, keyboard and mouse
// installed), idling in a rest loop. Without the timer, rest() spins.
#include <allegro.h>

int main(void) {
    if (allegro_init() != 0 || install_timer() != 0 || install_keyboard() != 0 ||
        install_mouse() < 0)
        return 1;
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 408, 440, 0, 0) != 0)
        return 1;
    clear_to_color(screen, makecol(0, 0, 64));
    while (!key[KEY_ESC])
        rest(10);
    return 0;
}
END_OF_MAIN()
