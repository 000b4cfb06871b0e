// Alt and AltGr for the menus, in one place: Alt with a menu's letter, AltGr
// standing in for Alt, Alt held keeping the bar open, and Alt pressed and let
// go with nothing else between, which opens the first title for the keyboard.
#pragma once

#include <allegro.h>

// Follows the keyboard's presses on its own thread, so that Alt let go alone
// is told from Alt used with another key, also when that key came and went
// between two updates or when Alt stayed down after choosing an item. Once,
// after the keyboard is installed.
void watch_alt_key(void);

// Alt or AltGr is down.
int alt_down(void);

// The menu bar starts: a fresh Alt down alone arms it, so that its release
// opens the first title.
void arm_alt_release(void);
// Anything else reached the bar: Alt is no longer alone.
void disarm_alt_release(void);
// At an idle moment of the bar: 1 once when the armed Alt was let go with
// nothing else pressed meanwhile.
int alt_released_alone(void);
// Armed, and not yet spent by another key: the release may still come.
int alt_release_armed(void);
// A menu run spends the Alt press that opened it.
void spend_alt_press(void);

// The letter of the key press k when it is Alt with the letter of one of the
// menu's items ('&' before it in the label); 0 otherwise.
int alt_letter(int k, const MENU *menu);
// The label marks k's character as its letter.
int is_item_letter(int k, const char *label);

// The scancode of the first bar title letter whose key is down, or 0. With
// altgr_presses set and AltGr down, AltGr stands in for Alt: the letter's
// Alt press (its scancode with no character) is put in the key buffer.
int title_letter_down(const MENU *bar, int altgr_presses);
