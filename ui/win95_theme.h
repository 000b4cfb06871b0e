// The Win95-style look of the dialogs: light grey faces, white and dark grey
// bevels with a black outer edge, sunken white fields, a navy title bar.
//
// Each procedure behaves as Allegro's procedure of the same kind (same
// messages, same results, same hit areas) and only draws differently; where
// Allegro already does the work the procedure hands the message on to it.
// Colours come from the palette that is current when w95_theme_init runs.
#pragma once

#include <allegro.h>

struct W95Theme {
    // The three GUI colours: text, face, disabled text.
    int fg, bg, mg;
    int white;  // bevel highlight, field interior, disabled emboss
    int shadow; // dark grey bevel
    int black;  // outer bevel edge
    int title;  // navy title bar and highlighted menu items
    int title_text;
};

extern W95Theme w95_theme;

// Picks the theme's colours, the layout's dialog colours, in the current palette, and
// points Allegro's menu drawing hooks at the theme. Call after the palette
// is set.
void w95_theme_init(void);

// Menu bar: dp is the MENU tree, shown as a flat grey bar whose drop-downs
// are raised grey boxes; highlighted items are navy with white text,
// disabled ones grey with a white emboss. The menus are run by
// menu_bar_proc (ui/menu_player.h): the chosen item's procedure is called
// and its result handed back to the dialog player, as with d_menu_proc. The
// bar's w and h are minimums, as there.
int w95_menu_proc(int msg, DIALOG *d, int c);

// Window: raised frame, grey face, navy title bar 18 pixels high showing the
// title in dp. Draws only; objects inside come after it in the dialog.
int w95_window_proc(int msg, DIALOG *d, int c);

// Text box: the text in dp word-wrapped (character-wrapped with D_SELECTED)
// in a sunken white field, with a scroll bar when it does not fit. Page Up
// and Page Down move it by the same page. dp2, when set, is the font it is
// laid out and drawn in (a font whose height is larger than its letters'
// puts space between the lines).
int w95_textbox_proc(int msg, DIALOG *d, int c);

// Button: raised, sinks while pressed, dotted focus rectangle; dp is the
// label ('&' marks the shortcut letter). With D_EXIT it ends the dialog.
int w95_button_proc(int msg, DIALOG *d, int c);

// Radio button (d_radio_proc): dp the label ('&' marks the shortcut
// letter), d1 its group, D_SELECTED while chosen; a sunken white circle with
// a dot, the label to its right.
int w95_radio_proc(int msg, DIALOG *d, int c);

// Raised grey box, the background of alert boxes and the file selector.
int w95_shadow_box_proc(int msg, DIALOG *d, int c);

// Text in dp centred on the object; disabled text is embossed.
int w95_ctext_proc(int msg, DIALOG *d, int c);

// List with type-ahead (d_text_list_proc): dp is the item getter, d1 the
// selected item, d2 the scroll offset; a sunken white field, the selected
// item navy.
int w95_text_list_proc(int msg, DIALOG *d, int c);

// A sunken white field on the whole rectangle, inclusive corners: the edit
// field's (ui/edit_field.h).
void w95_sunken_field(BITMAP *b, int x1, int y1, int x2, int y2);
