#include "ui/edit_field.h"

#include "ui/win95_theme.h"

int edit_grown = 0;

struct Rect {
    int x, y, w, h;
};

// Where the text line lies in a field: inset from its sides, centred in its height.
static Rect text_line(const Rect &field) {
    int th = text_height(font);
    Rect r = {field.x + EDIT_INSET, field.y, field.w - 2 * EDIT_INSET, th};
    if (field.h > th)
        r.y += (field.h - th) / 2;
    return r;
}

// The field whose message Allegro's d_edit_proc is handling with the text
// line in place of the field; Allegro sends it nested redraws meanwhile.
static DIALOG *handing_on = NULL;
static Rect handed_field;

static void draw_field(const Rect &f) {
    w95_sunken_field(gui_get_screen(), f.x, f.y, f.x + f.w - 1, f.y + f.h - 1);
}

int edit_field_proc(int msg, DIALOG *d, int c) {
    if (d == handing_on) {
        if (msg == MSG_DRAW)
            draw_field(handed_field);
        return d_edit_proc(msg, d, c);
    }
    // The field's own rectangle changes only here: taller while its dialog runs.
    if (msg == MSG_START && !edit_grown) {
        d->y -= EDIT_GROWTH;
        d->h += 2 * EDIT_GROWTH;
        edit_grown = 1;
    } else if (msg == MSG_END && edit_grown) {
        d->y += EDIT_GROWTH;
        d->h -= 2 * EDIT_GROWTH;
        edit_grown = 0;
    }
    Rect field = {d->x, d->y, d->w, d->h};
    if (msg == MSG_DRAW)
        draw_field(field);

    // Allegro's procedure sees the text line as the object, in the theme's colours.
    DIALOG *outer = handing_on;
    Rect outer_field = handed_field;
    int fg = d->fg, bg = d->bg;
    handing_on = d;
    handed_field = field;
    Rect text = text_line(field);
    d->x = text.x;
    d->y = text.y;
    d->w = text.w;
    d->h = text.h;
    d->fg = w95_theme.fg;
    d->bg = w95_theme.white;
    int result = d_edit_proc(msg, d, c);
    d->x = field.x;
    d->y = field.y;
    d->w = field.w;
    d->h = field.h;
    d->fg = fg;
    d->bg = bg;
    handing_on = outer;
    handed_field = outer_field;
    return result;
}
