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

// The whole text selected: what a key or a click does to it. 1 when the
// message is answered here (the field drawn again), with *result set.
static int answer_selected(int msg, DIALOG *d, int c, int *result) {
    if (!(d->flags & D_SELECTED))
        return 0;
    char *text = (char *)d->dp;
    if (msg == MSG_CLICK || (msg == MSG_UCHAR && c >= ' ')) {
        // The typed character replaces the text; the click places the caret.
        d->flags &= ~D_SELECTED;
        if (msg == MSG_UCHAR) {
            usetc(text, 0);
            d->d2 = 0;
        }
        return 0;
    }
    if (msg != MSG_CHAR)
        return 0;
    switch (c >> 8) {
    case KEY_BACKSPACE:
    case KEY_DEL:
        usetc(text, 0);
        d->d2 = 0;
        break;
    case KEY_LEFT:
    case KEY_HOME:
        d->d2 = 0;
        break;
    case KEY_RIGHT:
    case KEY_END:
        d->d2 = ustrlen(text);
        break;
    default:
        return 0;
    }
    d->flags &= ~D_SELECTED;
    object_message(d, MSG_DRAW, 0);
    *result = D_USED_CHAR;
    return 1;
}

// The selected text, white on navy from the start of the text line, the rest
// of the line white; no caret.
static int draw_selected(DIALOG *d) {
    int focus = d->flags & D_GOTFOCUS;
    d->flags &= ~D_GOTFOCUS;
    d->fg = w95_theme.title_text;
    d->bg = w95_theme.title;
    int result = d_edit_proc(MSG_DRAW, d, 0);
    d->flags |= focus;
    int shown = text_length(font, (const char *)d->dp);
    if (shown < d->w)
        rectfill(gui_get_screen(), d->x + shown, d->y, d->x + d->w - 1,
                 d->y + text_height(font) - 1, w95_theme.white);
    return result;
}

int edit_field_proc(int msg, DIALOG *d, int c) {
    int answered = 0;
    if (d != handing_on && answer_selected(msg, d, c, &answered))
        return answered;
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
    int result =
        msg == MSG_DRAW && (d->flags & D_SELECTED) ? draw_selected(d) : d_edit_proc(msg, d, c);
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
