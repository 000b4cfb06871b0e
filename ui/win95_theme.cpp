/*
 * Draws Allegro's menus and dialog objects with two-pixel bevels, leaving most of their behaviour
 * to Allegro. w95_theme_init fills the shared colours and installs the menu drawing hooks, so it
 * has to run before anything here is drawn. The button, radio and list procedures paint on
 * MSG_DRAW and pass other messages to Allegro's own procedure; the text box lets Allegro draw
 * first, paints its frame over the result, and handles Page Up and Page Down itself. Procedures
 * that need another font swap Allegro's global one and put it back.
 */
#include "ui/win95_theme.h"

#include "screen/layout.h"

#include "ui/menu_player.h"

W95Theme w95_theme;

enum { TITLE_BAR_H = 18, FRAME = 3, SCROLL_BAR_W = 12 };

// Rectangle of the menu bar object whose menus are being drawn; Allegro's
// drawing hook tells a bar from a drop-down only by its rectangle.
static int bar_x, bar_y, bar_w, bar_h;

// Two-colour edge of a rectangle: top and left in one, bottom and right in
// the other.
static void edge(BITMAP *b, int x1, int y1, int x2, int y2, int top_left, int bottom_right) {
    // The top and left lines stop one pixel short, so the bottom and right colour owns both shared
    // corners. From x1 = 0 to x2 = 9 the top line covers 0 to 8, and column 9 belongs to the right
    // edge.
    hline(b, x1, y1, x2 - 1, top_left);
    vline(b, x1, y1, y2 - 1, top_left);
    hline(b, x1, y2, x2, bottom_right);
    vline(b, x2, y1, y2, bottom_right);
}

// Two nested edges make the bevel, so contents must start at least two pixels in.
static void raised_frame(BITMAP *b, int x1, int y1, int x2, int y2) {
    const W95Theme &t = w95_theme;
    edge(b, x1, y1, x2, y2, t.bg, t.black);
    edge(b, x1 + 1, y1 + 1, x2 - 1, y2 - 1, t.white, t.shadow);
}

// Pressing turns the light around: the dark edges move to the top and left, and the face seems to
// sink.
static void button_frame(BITMAP *b, int x1, int y1, int x2, int y2, int pressed) {
    const W95Theme &t = w95_theme;
    if (pressed) {
        edge(b, x1, y1, x2, y2, t.black, t.white);
        edge(b, x1 + 1, y1 + 1, x2 - 1, y2 - 1, t.shadow, t.bg);
    } else {
        edge(b, x1, y1, x2, y2, t.white, t.black);
        edge(b, x1 + 1, y1 + 1, x2 - 1, y2 - 1, t.bg, t.shadow);
    }
}

void w95_sunken_field(BITMAP *b, int x1, int y1, int x2, int y2) {
    const W95Theme &t = w95_theme;
    // The fill leaves out the two outer pixels on each side, which the edges below cover.
    rectfill(b, x1 + 2, y1 + 2, x2 - 2, y2 - 2, t.white);
    edge(b, x1, y1, x2, y2, t.shadow, t.white);
    edge(b, x1 + 1, y1 + 1, x2 - 1, y2 - 1, t.black, t.bg);
}

static void dotted_rect(BITMAP *b, int x1, int y1, int x2, int y2, int colour) {
    for (int x = x1; x <= x2; x++) {
        // Dots fall where x + y is even, counted from the screen's origin, so the four sides meet
        // in one pattern at the corners. With x1 = 3 and y1 = 4 the corner stays empty and the
        // first dot is at x = 4.
        if (((x + y1) & 1) == 0)
            putpixel(b, x, y1, colour);
        if (((x + y2) & 1) == 0)
            putpixel(b, x, y2, colour);
    }
    for (int y = y1 + 1; y < y2; y++) {
        if (((x1 + y) & 1) == 0)
            putpixel(b, x1, y, colour);
        if (((x2 + y) & 1) == 0)
            putpixel(b, x2, y, colour);
    }
}

// Text with '&' shortcuts; disabled text is dark grey over a white emboss.
static void label(BITMAP *b, const char *s, int x, int y, int colour, int centre, int disabled) {
    // The white copy goes one pixel down and right and must be drawn first, or it would cover the
    // grey letters.
    if (disabled) {
        gui_textout_ex(b, s, x + 1, y + 1, w95_theme.white, -1, centre);
        gui_textout_ex(b, s, x, y, w95_theme.mg, -1, centre);
    } else {
        gui_textout_ex(b, s, x, y, colour, -1, centre);
    }
}

// Scroll bar in Allegro's place for scrollable objects (the last 12 columns
// inside the frame), with the thumb where Allegro's click handling puts it.
static void scroll_bar(DIALOG *d, int listsize, int offset, int height) {
    BITMAP *b = gui_get_screen();
    const W95Theme &t = w95_theme;
    // Both ends are inclusive: an object at x = 0 with w = 100 gets columns 86 to 97.
    int x1 = d->x + d->w - 2 - SCROLL_BAR_W, x2 = d->x + d->w - 3;
    int y1 = d->y + 2, y2 = d->y + d->h - 3;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            putpixel(b, x, y, ((x + y) & 1) ? t.white : t.bg);
    // Length and position are shares of the track, rounded to nearest by adding half of listsize.
    // With h = 105, 10 of 40 lines showing and offset 10, both come to 1020 / 40 = 25. listsize
    // must not be zero; the callers draw a bar only when there are more lines than fit.
    int len = ((d->h - 5) * height + listsize / 2) / listsize;
    int top = y1 + ((d->h - 5) * offset + listsize / 2) / listsize;
    int bottom = top + len;
    // Both roundings can go up and push the thumb past the track. With h = 105, 3 of 8 lines
    // showing and offset 5, 38 + 63 = 101 is one row too far.
    if (bottom > y2)
        bottom = y2;
    rectfill(b, x1, top, x2, bottom, t.bg);
    button_frame(b, x1, top, x2, bottom, 0);
}

static void draw_menu_box(int x, int y, int w, int h) {
    BITMAP *b = gui_get_screen();
    rectfill(b, x, y, x + w - 1, y + h - 1, w95_theme.bg);
    // Only an exact match with the rectangle kept by w95_menu_proc counts as the bar, which gets
    // no frame; other menu boxes are raised.
    int is_bar = x == bar_x && y == bar_y && w == bar_w && h == bar_h;
    if (!is_bar)
        raised_frame(b, x, y, x + w - 1, y + h - 1);
}

static void draw_menu_item(MENU *m, int x, int y, int w, int h, int bar, int sel) {
    BITMAP *b = gui_get_screen();
    const W95Theme &t = w95_theme;
    int disabled = (m->flags & D_DISABLED) != 0;
    // A disabled item is not highlighted even when the selection is on it.
    int lit = sel && !disabled;
    // Drop-down items keep clear of the box's bevel.
    int inset = bar ? 0 : 1;
    rectfill(b, x + inset, y + inset, x + w - 1 - inset, y + h - 1 - inset, lit ? t.title : t.bg);

    // An item with empty text is a separator: a dark line with a light one below, which looks like
    // a groove.
    if (!ugetc(m->text)) {
        hline(b, x + 1, y + h / 2 - 1, x + w - 2, t.shadow);
        hline(b, x + 1, y + h / 2, x + w - 2, t.white);
        return;
    }

    int colour = lit ? t.title_text : t.fg;
    int ty = y + (h - text_height(font)) / 2;
    char text[512];
    // Worked on as a copy, because the tab is overwritten below and the menu's own text must stay
    // whole.
    ustrzcpy(text, sizeof(text), m->text);
    char *tab = ustrchr(text, '\t');
    char *shortcut = NULL;
    if (tab) {
        usetc(tab, 0);
        // ucwidth gives the tab's size in the current text encoding, so the key text starts right
        // behind the new terminator.
        shortcut = tab + ucwidth('\t');
    }
    label(b, text, x + 8, ty, colour, FALSE, disabled);
    if (shortcut && ugetc(shortcut))
        label(b, shortcut, x + w - gui_strlen(shortcut) - 10, ty, colour, FALSE, disabled);

    if (m->child && !bar) {
        // Arrow pointing to the child menu.
        int ax = x + w - 9, my = y + h / 2;
        // Four columns of 7, 5, 3 and 1 pixels form a triangle pointing right.
        for (int i = 0; i < 4; i++)
            vline(b, ax + i, my - 3 + i, my + 3 - i, disabled ? t.mg : colour);
    }
    if (m->flags & D_SELECTED) {
        int cy = y + h / 2;
        line(b, x + 2, cy, x + 3, cy + 2, colour);
        line(b, x + 3, cy + 2, x + 6, cy - 2, colour);
    }
}

void w95_theme_init(void) {
    W95Theme &t = w95_theme;
    t.fg = interface_colour(COLOUR_DIALOG_TEXT);
    t.bg = interface_colour(COLOUR_DIALOG_FACE);
    t.mg = interface_colour(COLOUR_DIALOG_SHADOW);
    t.white = interface_colour(COLOUR_DIALOG_LIGHT);
    // Shadow and black reuse the disabled text's and the normal text's colours, so a change to
    // either changes the bevels too.
    t.shadow = t.mg;
    t.black = t.fg;
    t.title = interface_colour(COLOUR_DIALOG_TITLE);
    t.title_text = t.white;
    gui_menu_draw_menu = draw_menu_box;
    gui_menu_draw_menu_item = draw_menu_item;
}

int w95_menu_proc(int msg, DIALOG *d, int c) {
    gui_menu_draw_menu = draw_menu_box;
    gui_menu_draw_menu_item = draw_menu_item;
    // The rectangle is copied after this call, so a draw inside it compares with the one kept from
    // an earlier message. MSG_START therefore has to pass through here before the first draw.
    int result = menu_bar_proc(msg, d, c);
    // After MSG_START the object holds the bar's real size.
    bar_x = d->x;
    bar_y = d->y;
    bar_w = d->w;
    bar_h = d->h;
    return result;
}

int w95_window_proc(int msg, DIALOG *d, int c) {
    (void)c;
    if (msg != MSG_DRAW)
        return D_O_K;
    BITMAP *b = gui_get_screen();
    const W95Theme &t = w95_theme;
    int x2 = d->x + d->w - 1, y2 = d->y + d->h - 1;
    rectfill(b, d->x, d->y, x2, y2, t.bg);
    raised_frame(b, d->x, d->y, x2, y2);
    int ty = d->y + FRAME;
    // The title bar lies inside the frame: for a window at y = 0 it fills rows 3 to 20.
    rectfill(b, d->x + FRAME, ty, x2 - FRAME, ty + TITLE_BAR_H - 1, t.title);
    if (d->dp) {
        // text_height and gui_textout_ex both go by the global font, so it is swapped before the
        // title is measured and restored for the objects drawn next.
        FONT *old = font;
        if (d->dp2)
            font = (FONT *)d->dp2;
        gui_textout_ex(b, (const char *)d->dp, d->x + FRAME + 4,
                       ty + (TITLE_BAR_H - text_height(font)) / 2, t.title_text, -1, FALSE);
        font = old;
    }
    return D_O_K;
}

int w95_shadow_box_proc(int msg, DIALOG *d, int c) {
    (void)c;
    if (msg == MSG_DRAW) {
        BITMAP *b = gui_get_screen();
        int x2 = d->x + d->w - 1, y2 = d->y + d->h - 1;
        rectfill(b, d->x, d->y, x2, y2, w95_theme.bg);
        raised_frame(b, d->x, d->y, x2, y2);
    }
    return D_O_K;
}

int w95_ctext_proc(int msg, DIALOG *d, int c) {
    (void)c;
    if (msg == MSG_DRAW && d->dp) {
        FONT *old = font;
        if (d->dp2)
            font = (FONT *)d->dp2;
        // x is the middle of the object, since the label is drawn centred.
        label(gui_get_screen(), (const char *)d->dp, d->x + d->w / 2, d->y, w95_theme.fg, TRUE,
              d->flags & D_DISABLED);
        font = old;
    }
    return D_O_K;
}

int w95_button_proc(int msg, DIALOG *d, int c) {
    if (msg != MSG_DRAW)
        return d_button_proc(msg, d, c);
    BITMAP *b = gui_get_screen();
    const W95Theme &t = w95_theme;
    int pressed = (d->flags & D_SELECTED) != 0;
    int x2 = d->x + d->w - 1, y2 = d->y + d->h - 1;
    rectfill(b, d->x, d->y, x2, y2, t.bg);
    button_frame(b, d->x, d->y, x2, y2, pressed);
    // A pressed button shifts its label and focus dots one pixel right and down, along with the
    // sunken frame.
    int p = pressed ? 1 : 0;
    if (d->dp)
        label(b, (const char *)d->dp, d->x + d->w / 2 + p,
              d->y + d->h / 2 - text_height(font) / 2 + p, t.fg, TRUE, d->flags & D_DISABLED);
    // A focused button shows the dots, except one that closes the dialog while it is pressed.
    if ((d->flags & D_GOTFOCUS) && (!pressed || !(d->flags & D_EXIT)))
        dotted_rect(b, d->x + 3 + p, d->y + 3 + p, x2 - 3 + p, y2 - 3 + p, t.fg);
    return D_O_K;
}

int w95_radio_proc(int msg, DIALOG *d, int c) {
    if (msg != MSG_DRAW)
        return d_radio_proc(msg, d, c);
    BITMAP *b = gui_get_screen();
    const W95Theme &t = w95_theme;
    int x2 = d->x + d->w - 1, y2 = d->y + d->h - 1;
    rectfill(b, d->x, d->y, x2, y2, t.bg);
    // A white circle, 12 pixels across, with a dot when chosen.
    int r = 5, cx = d->x + r + 1, cy = d->y + d->h / 2;
    // The disc comes first, because the two rings are drawn over its rim.
    circlefill(b, cx, cy, r, t.white);
    circle(b, cx, cy, r + 1, t.shadow);
    circle(b, cx, cy, r, t.black);
    if (d->flags & D_SELECTED)
        circlefill(b, cx, cy, 2, t.fg);
    // The text starts 18 pixels in. The outer ring ends at 12, which leaves room for the focus
    // rectangle's left side at 16.
    int tx = d->x + 2 * r + 8, ty = cy - text_height(font) / 2;
    if (d->dp)
        label(b, (const char *)d->dp, tx, ty, t.fg, FALSE, d->flags & D_DISABLED);
    if (d->flags & D_GOTFOCUS)
        dotted_rect(b, tx - 2, ty - 1, tx + gui_strlen((const char *)d->dp) + 1,
                    ty + text_height(font), t.fg);
    return D_O_K;
}

// Allegro's list callback: index -1 asks for the number of items, put in list_size; another index
// returns that item's text.
typedef char *(*ListGetter)(int index, int *list_size);

static void draw_text_list(DIALOG *d) {
    BITMAP *b = gui_get_screen();
    const W95Theme &t = w95_theme;
    int listsize = 0;
    ((ListGetter)d->dp)(-1, &listsize);
    int th = text_height(font);
    // Whole rows between the two-pixel edges: h = 104 with an 8-pixel font gives 100 / 8 = 12.
    int height = (d->h - 4) / th;
    int bar = listsize > height;
    // With a scroll bar the highlight stops in the column just before it.
    int right = bar ? d->x + d->w - 15 : d->x + d->w - 3;
    int max_text = d->w - 1 - (bar ? 22 : 10);
    if (max_text < 1)
        max_text = 1;
    // dp2, when set, holds one selection byte for each item, so several rows can be lit; without
    // it only the current item d1 is.
    const char *sel = (const char *)d->dp2;
    int text_colour = (d->flags & D_DISABLED) ? t.mg : t.fg;

    w95_sunken_field(b, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1);
    for (int i = 0; i < height && d->d2 + i < listsize; i++) {
        int index = d->d2 + i;
        int lit = sel ? sel[index] != 0 : index == d->d1;
        int y = d->y + 2 + i * th;
        if (lit)
            rectfill(b, d->x + 2, y, right, y + th - 1, t.title);
        char s[1024];
        ustrzcpy(s, sizeof(s), ((ListGetter)d->dp)(index, NULL));
        int len = ustrlen(s);
        // Cuts whole characters from the end, not bytes, until the text fits. The limit is at
        // least 1, so an empty string always passes.
        while (len > 0 && text_length(font, s) >= max_text)
            usetat(s, --len, 0);
        textout_ex(b, font, s, d->x + 10, y, lit ? t.title_text : text_colour, -1);
        if (index == d->d1 && (d->flags & D_GOTFOCUS))
            dotted_rect(b, d->x + 2, y, right, y + th - 1, lit ? t.title_text : t.fg);
    }
    if (bar)
        scroll_bar(d, listsize, d->d2, height);
}

int w95_text_list_proc(int msg, DIALOG *d, int c) {
    if (msg != MSG_DRAW)
        return d_text_list_proc(msg, d, c);
    draw_text_list(d);
    return D_O_K;
}

// Page Up and Page Down move the text by the same page, one line short of
// what shows, so that one undoes the other (Allegro's own pages differ by
// a line).
static int page_text(DIALOG *d, int c) {
    // Allegro packs the scancode above the low byte, which holds the character.
    int k = c >> 8;
    if (k != KEY_PGUP && k != KEY_PGDN)
        return 0;
    int lines = (d->h - 8) / text_height(font);
    int page = lines > 1 ? lines - 1 : 1;
    int top = d->d2 + (k == KEY_PGDN ? page : -page);
    // Near the ends a step is cut short. For text shorter than the box this limit is negative, so
    // the check against zero has to come after it.
    if (top > d->d1 - lines)
        top = d->d1 - lines;
    if (top < 0)
        top = 0;
    if (top != d->d2) {
        d->d2 = top;
        d->flags |= D_DIRTY;
    }
    // The key counts as used even when nothing moved, which keeps Allegro's own paging from
    // running on it.
    return 1;
}

static int textbox_message(int msg, DIALOG *d, int c) {
    if (msg == MSG_CHAR && page_text(d, c))
        return D_USED_CHAR;
    if (msg != MSG_DRAW)
        return d_textbox_proc(msg, d, c);
    // Allegro lays out and draws the text on white; the frame and the
    // scroll bar are then drawn over its plain ones. Its letters cover only
    // their own rows of a taller line: the field is white beforehand.
    rectfill(gui_get_screen(), d->x + 2, d->y + 2, d->x + d->w - 3, d->y + d->h - 3,
             w95_theme.white);
    // Allegro's procedure takes its colours from the object, so they are lent for the call and put
    // back after it.
    int fg = d->fg, bg = d->bg;
    d->fg = w95_theme.fg;
    d->bg = w95_theme.white;
    int result = d_textbox_proc(msg, d, c);
    d->fg = fg;
    d->bg = bg;
    BITMAP *b = gui_get_screen();
    const W95Theme &t = w95_theme;
    int x2 = d->x + d->w - 1, y2 = d->y + d->h - 1;
    edge(b, d->x, d->y, x2, y2, t.shadow, t.white);
    edge(b, d->x + 1, d->y + 1, x2 - 1, y2 - 1, t.black, t.bg);
    // The same count as in page_text. d1 is read only after Allegro's draw, which counts the lines
    // as it lays out the text.
    int height = (d->h - 8) / text_height(font);
    if (d->d1 > height)
        scroll_bar(d, d->d1, d->d2, height);
    return result;
}

int w95_textbox_proc(int msg, DIALOG *d, int c) {
    // Allegro lays out and scrolls the text by the height of the font in use.
    FONT *before = font;
    if (d->dp2)
        font = (FONT *)d->dp2;
    int result = textbox_message(msg, d, c);
    // Restored after each message, since other objects measure and draw with the same global font.
    font = before;
    return result;
}
