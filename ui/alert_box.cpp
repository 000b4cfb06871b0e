#include "ui/alert_box.h"

#include <allegro.h>
#include <string.h>

#include "ui/dialog_pacing.h"
#include "ui/dialog_runner.h"

namespace {

enum { BOX, LINE1, LINE2, LINE3, BUTTON1, BUTTON2, BUTTON3, OBJECTS };

char empty_text[] = "";

void set_line(DIALOG &d, const char *text, int *widest) {
    d.proc = gui_ctext_proc;
    d.dp = text ? (void *)text : empty_text;
    if (text && text_length(font, text) > *widest)
        *widest = text_length(font, text);
}

// Returns the label's width ('&' not counted), 0 for a button not shown.
int set_button(DIALOG &d, const char *text, int shortcut) {
    d.proc = gui_button_proc;
    d.flags = D_EXIT | (text ? 0 : D_HIDDEN);
    d.key = shortcut;
    d.dp = text ? (void *)text : empty_text;
    return text ? gui_strlen(text) : 0;
}

} // namespace

int editor_alert3(const char *s1, const char *s2, const char *s3, const char *b1, const char *b2,
                  const char *b3, int c1, int c2, int c3) {
    DIALOG d[OBJECTS + 1];
    memset(d, 0, sizeof(d));
    d[BOX].proc = gui_shadow_box_proc;
    // Laid out as Allegro lays out its alert, in units of the font's space.
    int avg_w = text_length(font, " "), avg_h = text_height(font);
    int widest = 0;
    set_line(d[LINE1], s1, &widest);
    set_line(d[LINE2], s2, &widest);
    set_line(d[LINE3], s3, &widest);
    int lens[3] = {set_button(d[BUTTON1], b1, c1), set_button(d[BUTTON2], b2, c2),
                   set_button(d[BUTTON3], b3, c3)};
    int shown[3], buttons = 0;
    for (int i = 0; i < 3; i++)
        if (!(d[BUTTON1 + i].flags & D_HIDDEN))
            shown[buttons++] = BUTTON1 + i;
    int button_w = lens[0];
    for (int len : lens)
        button_w = len > button_w ? len : button_w;
    button_w += avg_w * 3;
    int box_w = widest > button_w * buttons ? widest : button_w * buttons;
    box_w += avg_w * 4;

    d[BOX].w = box_w;
    d[BOX].h = avg_h * 8;
    for (int i = 0; i < 3; i++) {
        DIALOG &line = d[LINE1 + i];
        line.x = avg_w;
        line.y = avg_h * (1 + i);
        line.w = box_w - avg_w * 2;
        line.h = avg_h;
        DIALOG &button = d[BUTTON1 + i];
        button.x = box_w / 2 - button_w / 2;
        button.y = avg_h * 5;
        button.w = button_w;
        button.h = avg_h * 2;
    }
    if (buttons == 3) {
        d[shown[0]].x = box_w / 2 - button_w * 3 / 2 - avg_w;
        d[shown[2]].x = box_w / 2 + button_w / 2 + avg_w;
    } else if (buttons == 2) {
        d[shown[0]].x = box_w / 2 - button_w - avg_w;
        d[shown[1]].x = box_w / 2 + avg_w;
    }
    centre_on_window(d);
    set_dialog_fg_bg(d, gui_fg_color, gui_bg_color);
    for (int i = LINE1; i <= LINE3; i++)
        d[i].bg = -1;

    clear_keybuf();
    // A button still held from whatever opened the alert must not press one of its own.
    while (gui_mouse_b())
        dialog_wait(10);
    int chosen = run_popup_dialog(d, BUTTON1);
    if (chosen == BUTTON1)
        return 1;
    return chosen == BUTTON2 ? 2 : 3;
}

int editor_alert(const char *s1, const char *s2, const char *s3, const char *b1, const char *b2,
                 int c1, int c2) {
    int answer = editor_alert3(s1, s2, s3, b1, b2, NULL, c1, c2, 0);
    return answer > 2 ? 2 : answer;
}
