// The floor the editor is measured against: a bare Allegro window of the
// editor's size with keyboard and mouse installed, idling in a rest loop.
#include <allegro.h>

int main(void) {
    allegro_init();
    install_keyboard();
    install_mouse();
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 408, 440, 0, 0) != 0)
        return 1;
    clear_to_color(screen, makecol(0, 0, 64));
    while (!key[KEY_ESC])
        rest(10);
    return 0;
}
END_OF_MAIN()
