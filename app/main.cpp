// Zarvo Avatar Editor: draws the four faces of a player avatar.
#include <allegro.h>

#include "app/main_loop.h"
#include "app/start_up.h"

int main(int argc, char **argv) {
    // The editor takes no command-line arguments.
    (void)argc;
    (void)argv;
    if (!start_up())
        return -1;
    run_main_loop();
    return 0;
}
END_OF_MAIN()
