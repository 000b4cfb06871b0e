#include "ui/alt_key.h"

#include <atomic>

// Set by the keyboard's own thread: Alt is down, and no other key went down
// since it was pressed; a menu run spends that press.
static std::atomic<int> alt_held{0};
static std::atomic<int> alt_fresh{0};
static void (*chained_key_watch)(int scancode) = NULL;
// The bar was started with such an Alt down and nothing else; its release
// opens the first title.
static int alt_armed = 0;

// Allegro calls this for each press, and with bit 7 set for each release.
static void watch_key(int scancode) {
    int code = scancode & 0x7F, released = scancode & 0x80;
    if (code == KEY_ALT || code == KEY_ALTGR) {
        if (released)
            alt_held = 0;
        else if (!alt_held.exchange(1))
            alt_fresh = 1; // a new press, not the key repeating
    } else if (!released) {
        alt_fresh = 0;
    }
    if (chained_key_watch)
        chained_key_watch(scancode);
}

void watch_alt_key(void) {
    if (keyboard_lowlevel_callback == watch_key)
        return;
    chained_key_watch = keyboard_lowlevel_callback;
    keyboard_lowlevel_callback = watch_key;
}

int alt_down(void) {
    return key[KEY_ALT] || key[KEY_ALTGR];
}

// Another key or a button is down besides Alt.
static int other_input_down(void) {
    if (gui_mouse_b())
        return 1;
    for (int k = 1; k < KEY_MAX; k++) {
        switch (k) {
        case KEY_ALT:
        case KEY_ALTGR:
        case KEY_SCRLOCK:
        case KEY_NUMLOCK:
        case KEY_CAPSLOCK:
            break;
        default:
            if (key[k])
                return 1;
        }
    }
    return 0;
}

void arm_alt_release(void) {
    alt_armed = alt_fresh && alt_down() && !other_input_down();
}

void disarm_alt_release(void) {
    alt_armed = 0;
}

int alt_released_alone(void) {
    if (!alt_armed)
        return 0;
    if (!alt_fresh || other_input_down()) {
        alt_armed = 0;
        return 0;
    }
    if (alt_down())
        return 0;
    alt_armed = 0;
    return 1;
}

int alt_release_armed(void) {
    return alt_armed && alt_fresh;
}

void spend_alt_press(void) {
    alt_armed = 0;
    alt_fresh = 0;
}

int is_item_letter(int k, const char *label) {
    int d;
    while ((d = ugetxc(&label)) != 0) {
        if (d == '&') {
            d = ugetc(label);
            if (d != '&' && utolower(d) == utolower(k & 0xFF))
                return 1;
        }
    }
    return 0;
}

int alt_letter(int k, const MENU *menu) {
    if (k & 0xFF)
        return 0;
    int scan = k >> 8;
    int c = scancode_to_ascii(scan);
    // Alt leaves letters without a character: the scancode tells them.
    if (!c && scan >= KEY_A && scan <= KEY_Z)
        c = 'a' + scan - KEY_A;
    if (!c)
        return 0;
    for (int i = 0; menu[i].text; i++) {
        if (is_item_letter(c, menu[i].text))
            return c;
    }
    return 0;
}

// The scancode of the letter marked with '&' in a title, or 0.
static int title_letter_key(const char *text) {
    for (const char *p = text; *p; p++) {
        if (*p != '&')
            continue;
        if (p[1] == '&') {
            p++;
            continue;
        }
        int c = utolower((unsigned char)p[1]);
        return c >= 'a' && c <= 'z' ? KEY_A + (c - 'a') : 0;
    }
    return 0;
}

int title_letter_down(const MENU *bar, int altgr_presses) {
    for (int i = 0; bar && bar[i].text; i++) {
        int k = title_letter_key(bar[i].text);
        if (!k || !key[k])
            continue;
        if (altgr_presses && key[KEY_ALTGR])
            simulate_keypress(k << 8);
        return k;
    }
    return 0;
}
