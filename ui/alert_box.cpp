#include "ui/alert_box.h"

#include <allegro.h>
#include <string.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "screen/layout.h"
#include "ui/dialog_pacing.h"
#include "ui/dialog_runner.h"

namespace {

// Allegro's alert has three rows of text; a line too wide for the window
// takes more rows (up to ROWS_MAX in all) instead of being cut at its edges.
enum { ROWS_MAX = 8, BUTTONS = 3 };

char empty_text[] = "";

// The start of each character of text.
bool starts_character(const char *at) {
    return (*at & 0xC0) != 0x80;
}

// Where the longest start of text that fits in width ends: after the last
// word that fits, else after the last folder separator, else after the last
// character (one at least). *skip is 1 when a space follows it.
size_t fitting_end(const std::string &text, int width, int *skip) {
    size_t space = 0, separator = 0, character = 0;
    for (size_t n = 1; n <= text.size(); n++) {
        if (n < text.size() && !starts_character(&text[n]))
            continue;
        if (text_length(font, text.substr(0, n).c_str()) > width)
            break;
        character = n;
        if (n < text.size() && text[n] == ' ')
            space = n;
        if (text[n - 1] == '/' || text[n - 1] == '\\')
            separator = n;
    }
    *skip = space > 0;
    if (space)
        return space;
    if (separator)
        return separator;
    if (!character)
        for (character = 1; character < text.size() && !starts_character(&text[character]);)
            character++;
    return character;
}

// Cuts row so that it ends in "..." within width.
void end_cut(std::string *row, int width) {
    while (!row->empty() && text_length(font, (*row + "...").c_str()) > width) {
        size_t last = row->size() - 1;
        while (last > 0 && !starts_character(&(*row)[last]))
            last--;
        row->erase(last);
    }
    *row += "...";
}

// Adds text's rows to rows, the last one cut with "..." when there are too
// many for the alert. A text that is none or empty takes one empty row.
void wrap_into_rows(const char *text, std::vector<std::string> *rows) {
    std::string rest = text ? text : "";
    do {
        if ((int)rows->size() == ROWS_MAX) {
            end_cut(&rows->back(), ALERT_TEXT_WIDTH);
            return;
        }
        int skip = 0;
        size_t end = text_length(font, rest.c_str()) <= ALERT_TEXT_WIDTH
                         ? rest.size()
                         : fitting_end(rest, ALERT_TEXT_WIDTH, &skip);
        rows->push_back(rest.substr(0, end));
        rest.erase(0, end + skip);
    } while (!rest.empty());
}

// Returns the label's width ('&' not counted), 0 for a button not shown.
int set_button(DIALOG &d, const char *text, int shortcut) {
    d.proc = gui_button_proc;
    d.flags = D_EXIT | (text ? 0 : D_HIDDEN);
    d.key = shortcut;
    d.dp = text ? (void *)text : empty_text;
    return text ? gui_strlen(text) : 0;
}

// The box, its rows of text, then the three buttons.
struct AlertLayout {
    DIALOG d[1 + ROWS_MAX + BUTTONS + 1];
    int rows;
    DIALOG *button(int i) {
        return &d[1 + rows + i];
    }
};

// Sizes and places everything as Allegro lays out its alert, in units of
// the font's space, with the buttons below however many rows there are.
void lay_out(AlertLayout *a, int widest, const int *label_widths) {
    int avg_w = text_length(font, " "), avg_h = text_height(font);
    int shown[BUTTONS], buttons = 0;
    for (int i = 0; i < BUTTONS; i++)
        if (!(a->button(i)->flags & D_HIDDEN))
            shown[buttons++] = i;
    int button_w = 0;
    for (int i = 0; i < BUTTONS; i++)
        button_w = label_widths[i] > button_w ? label_widths[i] : button_w;
    button_w += avg_w * 3;
    int box_w = (widest > button_w * buttons ? widest : button_w * buttons) + avg_w * 4;
    a->d[0].w = box_w;
    a->d[0].h = avg_h * (a->rows + 5);
    for (int i = 0; i < a->rows; i++) {
        DIALOG &row = a->d[1 + i];
        row.x = avg_w;
        row.y = avg_h * (1 + i);
        row.w = box_w - avg_w * 2;
        row.h = avg_h;
    }
    for (int i = 0; i < BUTTONS; i++) {
        DIALOG *b = a->button(i);
        b->x = box_w / 2 - button_w / 2;
        b->y = avg_h * (a->rows + 2);
        b->w = button_w;
        b->h = avg_h * 2;
    }
    if (buttons == 3) {
        a->button(shown[0])->x = box_w / 2 - button_w * 3 / 2 - avg_w;
        a->button(shown[2])->x = box_w / 2 + button_w / 2 + avg_w;
    } else if (buttons == 2) {
        a->button(shown[0])->x = box_w / 2 - button_w - avg_w;
        a->button(shown[1])->x = box_w / 2 + avg_w;
    }
}

} // namespace

int editor_alert3(const char *s1, const char *s2, const char *s3, const char *b1, const char *b2,
                  const char *b3, int c1, int c2, int c3) {
    std::vector<std::string> rows;
    for (const char *text : {s1, s2, s3})
        wrap_into_rows(text, &rows);
    AlertLayout a;
    memset(a.d, 0, sizeof(a.d));
    a.rows = (int)rows.size();
    a.d[0].proc = gui_shadow_box_proc;
    int widest = 0;
    for (int i = 0; i < a.rows; i++) {
        a.d[1 + i].proc = gui_ctext_proc;
        a.d[1 + i].dp = (void *)rows[i].c_str();
        int w = text_length(font, rows[i].c_str());
        widest = w > widest ? w : widest;
    }
    int label_widths[BUTTONS] = {set_button(*a.button(0), b1, c1), set_button(*a.button(1), b2, c2),
                                 set_button(*a.button(2), b3, c3)};
    lay_out(&a, widest, label_widths);
    set_dialog_fg_bg(a.d, gui_fg_color, gui_bg_color);
    for (int i = 0; i < a.rows; i++)
        a.d[1 + i].bg = -1;

    clear_keybuf();
    // A button still held from whatever opened the alert must not press one of its own.
    while (gui_mouse_b())
        dialog_wait(10);
    int first = 1 + a.rows;
    int chosen = run_popup_dialog_box(a.d, first);
    if (chosen == first)
        return 1;
    return chosen == first + 1 ? 2 : 3;
}

int editor_alert(const char *s1, const char *s2, const char *s3, const char *b1, const char *b2,
                 int c1, int c2) {
    int answer = editor_alert3(s1, s2, s3, b1, b2, NULL, c1, c2, 0);
    return answer > 2 ? 2 : answer;
}
