// The editor's alert boxes: Allegro's alert and alert3 with the same
// layout, texts, keys and answers, run on the editor's dialog runner so
// that they are drawn on the editor's picture at the window's scale and
// centred on it (Allegro's own loop inside do_dialog has no point where a
// scaled frame could be shown).
#pragma once

// Up to three lines (any may be none) and two or three buttons (b3 may be
// none); c1 to c3 are the buttons' character shortcuts, 0 for none. A line
// wider than ALERT_TEXT_WIDTH goes on over more rows (between words, else
// after a folder separator), and the box grows to hold them. The number of
// the button chosen; Esc answers the last one.
int editor_alert3(const char *s1, const char *s2, const char *s3, const char *b1, const char *b2,
                  const char *b3, int c1, int c2, int c3);
// The same with one or two buttons (b2 may be none): 1 or 2.
int editor_alert(const char *s1, const char *s2, const char *s3, const char *b1, const char *b2,
                 int c1, int c2);
