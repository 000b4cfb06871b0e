#include "ui/shortcut_keys.h"

#include <allegro.h>

#include <atomic>

#include "screen/layout.h"
#include "ui/commands.h"
#include "ui/menus.h"

static std::atomic<int> close_pressed{0};

void request_close(void) {
    close_pressed = 1;
}

int close_request_pending(void) {
    return close_pressed.load();
}

void install_close_button(void) {
    set_close_button_callback(request_close);
}

const Command *matching_command(const KeyBinding **binding) {
    const CommandTable *table = command_table();
    const Command *best = NULL;
    int best_score = -1;
    for (int i = 0; table && i < table->count; i++) {
        const Command &c = table->rows[i];
        for (const KeyBinding &k : c.keys) {
            int score = key_binding_match(k);
            if (score > best_score) {
                best = &c;
                best_score = score;
                if (binding)
                    *binding = &k;
            }
        }
    }
    return best;
}

// Modifiers stay down for the commands that follow; any other key is taken
// once, so holding it runs its command once.
static void take_key(int k) {
    switch (k) {
    case KEY_ALT:
    case KEY_ALTGR:
    case KEY_LCONTROL:
    case KEY_RCONTROL:
    case KEY_LSHIFT:
    case KEY_RSHIFT:
        break;
    default:
        key[k] = 0;
    }
}

void poll_shortcut_keys(void) {
    // The close button asks like Exit, on the main thread.
    if (close_pressed.exchange(0)) {
        const Command *exit = find_command("exit");
        if (exit)
            run_command(*exit, 0);
    }
    if ((mouse_b & 1) && pointer_y() <= MENU_STRIP_LAST_Y)
        run_menu();
    const KeyBinding *binding = NULL;
    const Command *c = matching_command(&binding);
    if (!c)
        return;
    int k = binding->key;
    run_command(*c, c->arg);
    take_key(k);
}
