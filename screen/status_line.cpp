/*
 * Picks the text for the strip and draws it. A notice lives in one static buffer with its start
 * time, and while its time runs it goes before the pointer's status, which is worked out afresh
 * from the ShownEditing on every call. Setting a notice notes a shown change; its end is noticed
 * only when status_notice_expired is called.
 */
#include "screen/status_line.h"

#include <stdio.h>
#include <string.h>

#include "document/document.h"
#include "state/shown_changes.h"
#include "document/avatar.h"
#include "platform/monotonic_clock.h"
#include "screen/layout.h"

static void tool_status(const ShownEditing &shown, char *out, size_t size) {
    const char *keys = shown.hover_tool_keys;
    // The name "Pen" with keys "P" gives "Pen\nKey: P"; with no keys the second line is left out.
    snprintf(out, size, "%s%s%s", shown.hover_tool_name, keys[0] ? "\nKey: " : "", keys);
}

uint64_t (*status_notice_clock)(void) = monotonic_now;

static char notice[STATUS_NOTICE_SIZE];
static uint64_t notice_shown_at = 0;

void show_status_notice(const char *text) {
    snprintf(notice, sizeof(notice), "%s", text);
    notice_shown_at = status_notice_clock();
    note_shown_change();
}

static int notice_showing(void) {
    return notice[0] && status_notice_clock() - notice_shown_at <
                            (uint64_t)STATUS_NOTICE_SECONDS * MONOTONIC_TICKS_PER_SECOND;
}

int status_notice_expired(void) {
    if (!notice[0] || notice_showing())
        return 0;
    // Emptied so that the next call returns 0 and the end is reported once.
    notice[0] = 0;
    return 1;
}

void status_line_text(const ShownEditing &shown, char *out, size_t size) {
    if (size == 0)
        return;
    // Stays empty when no branch below writes.
    out[0] = 0;
    if (notice_showing()) {
        snprintf(out, size, "%s", notice);
        return;
    }
    if (!the_document().avatar)
        return;
    if (on_canvas(shown.pointer_x, shown.pointer_y))
        snprintf(out, size, "Cell %d, %d\nColour %d", canvas_cell_x(shown.pointer_x),
                 canvas_cell_y(shown.pointer_y), shown.hover_colour);
    else if (shown.hover_tool_name)
        tool_status(shown, out, size);
    else if (shown.hover_colour >= 0)
        snprintf(out, size, "Colour %d", shown.hover_colour);
}

void draw_status_line(BITMAP *bb, const ShownEditing &shown) {
    char text[STATUS_NOTICE_SIZE];
    status_line_text(shown, text, sizeof(text));
    if (!text[0])
        return;
    int lines = 1;
    for (const char *p = text; *p; p++)
        lines += *p == '\n';
    int line_h = text_height(font) + 2;
    // Centres the lines in the strip; the last 1 puts half of the 2-pixel line gap above the text.
    int y = STATUS_Y1 + (STATUS_Y2 - STATUS_Y1 + 1 - lines * line_h) / 2 + 1;
    int white = interface_colour(COLOUR_TEXT);
    // Cuts the local copy at each newline; the last line has none, which ends the loop.
    for (char *line = text; line;) {
        char *end = strchr(line, '\n');
        if (end)
            *end = 0;
        textout_ex(bb, font, line, STATUS_X1 + STATUS_MARGIN, y, white, -1);
        y += line_h;
        line = end ? end + 1 : NULL;
    }
}
