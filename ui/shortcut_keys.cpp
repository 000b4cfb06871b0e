#include "ui/shortcut_keys.h"

#include <allegro.h>

#include <atomic>

#include "editing/modifier_keys.h"
#include "screen/layout.h"
#include "screen/window_scale.h"
#include "state/shown_changes.h"
#include "ui/close_request.h"
#include "ui/commands.h"
#include "ui/file_commands.h"
#include "ui/menus.h"

namespace {

enum { PRESS_NOTED = 1, PRESS_CTRL = 2, PRESS_SHIFT = 4 };
// The modifiers held at the last press of each key, written on the
// keyboard's own thread as the press enters the key buffer.
std::atomic<unsigned char> press_modifiers[KEY_MAX];

// Allegro calls this for each press it puts into the key buffer; the press
// goes in as it came.
int note_press(int typed, int *scancode) {
    if (*scancode > 0 && *scancode < KEY_MAX)
        press_modifiers[*scancode] =
            PRESS_NOTED | (ctrl_down() ? PRESS_CTRL : 0) | (shift_down() ? PRESS_SHIFT : 0);
    return typed;
}

// A press read from the buffer, with the modifiers noted for it (or, when
// none were, those held now).
KeyPress press_of(int scancode) {
    unsigned char noted = scancode > 0 && scancode < KEY_MAX ? press_modifiers[scancode].load() : 0;
    if (!(noted & PRESS_NOTED))
        return KeyPress{scancode, ctrl_down(), shift_down()};
    return KeyPress{scancode, (noted & PRESS_CTRL) != 0, (noted & PRESS_SHIFT) != 0};
}

int is_modifier_key(int k) {
    return k >= KEY_MODIFIERS && k < KEY_MAX;
}

// The command of a modifier key held down now (Alt opens the menus), or none.
const Command *held_modifier_command(void) {
    const CommandTable *table = command_table();
    const Command *best = NULL;
    int best_score = -1;
    for (int i = 0; table && i < table->count; i++) {
        for (const KeyBinding &k : table->rows[i].keys) {
            if (!is_modifier_key(k.key) || !key[k.key])
                continue;
            int score = key_binding_match(k, KeyPress{k.key, ctrl_down(), shift_down()});
            if (score > best_score) {
                best = &table->rows[i];
                best_score = score;
            }
        }
    }
    return best;
}

} // namespace

void watch_shortcut_keys(void) {
    keyboard_ucallback = note_press;
}

const Command *command_for_press(const KeyPress &press, const KeyBinding **binding) {
    const CommandTable *table = command_table();
    const Command *best = NULL;
    int best_score = -1;
    for (int i = 0; table && i < table->count; i++) {
        const Command &c = table->rows[i];
        for (const KeyBinding &k : c.keys) {
            int score = key_binding_match(k, press);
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

void poll_shortcut_keys(void) {
    // The close button and Alt+F4, on the main thread.
    if (take_close_request()) {
        close_window();
        note_shown_change();
    }
    if ((mouse_b & 1) && pointer_y() <= MENU_STRIP_LAST_Y)
        run_menu();
    if (const Command *held = held_modifier_command())
        run_command(*held, held->arg);
    // A dialog a command opens empties the buffer as it starts and ends: the
    // presses it took are no commands. Characters put in without a key (as
    // the menus put letters) end the reading until the next tick.
    while (keypressed()) {
        int scancode = 0;
        ureadkey(&scancode);
        if (!scancode)
            break;
        if (const Command *c = command_for_press(press_of(scancode), NULL))
            run_command(*c, c->arg);
    }
}
