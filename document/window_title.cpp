/*
 * Builds the window's title from the open document's path and hands it to the platform.
 * update_window_title first turns the path into valid UTF-8, which the cutting code relies on to
 * find letter boundaries, then compose_window_title picks the layout. Both layouts measure in
 * bytes and shorten only when the full text does not fit. The result stays in one static buffer,
 * which window_title_text exposes and the next update overwrites.
 */
#include "document/window_title.h"

#include <allegro.h>
#include <stdio.h>
#include <string.h>

#include "document/document.h"
#include "document/readable_name.h"
#include "document/history.h"
#include "document/path_limit.h"
#include "platform/window_title.h"

// Joined into snprintf formats below, so it must not contain a percent sign.
#define PROGRAM_TEXT "Zarvo Avatar Editor"
#define TITLE_TEXT PROGRAM_TEXT " - "
#define CUT_MARK "..."
static char window_title[WINDOW_TITLE_MAX_BYTES + 1];

// Bytes of text that end on a whole UTF-8 letter, at most limit.
static size_t whole_letters(const char *text, size_t limit) {
    size_t len = strlen(text);
    if (len <= limit)
        return len;
    // Bytes of the form 10xxxxxx continue a letter, so a cut before one moves back to the letter's
    // first byte: with bytes 61 C3 A9 and limit 2 the result is 1.
    while (limit > 0 && (text[limit] & 0xC0) == 0x80)
        limit--;
    return limit;
}

void shorten_title(const char *mark, const char *path, char *title, size_t size) {
    // Signed, because the subtractions below may go under zero.
    int room = (int)size - 1;
    int fixed_part = (int)(strlen(mark) + strlen(TITLE_TEXT));
    if (fixed_part + (int)strlen(path) <= room) {
        snprintf(title, size, "%s" TITLE_TEXT "%s", mark, path);
        return;
    }
    // The middle of the folder goes; its beginning and the file name stay.
    const char *name = get_filename(path);
    size_t folder_len = (size_t)(name - path);
    // With size 41, mark "*" and "/data/art/avatars/a.tga", 40 - 23 - 3 - 1 - 5 leaves 8 bytes of
    // folder: "/data/ar.../a.tga".
    int left = room - fixed_part - (int)strlen(CUT_MARK) - (folder_len ? 1 : 0) - (int)strlen(name);
    if (left >= 0) {
        size_t keep = whole_letters(path, left < (int)folder_len ? (size_t)left : folder_len);
        // The folder's own last separator is put back after the dots.
        char separator[2] = {folder_len ? name[-1] : (char)0, 0};
        snprintf(title, size, "%s" TITLE_TEXT "%.*s" CUT_MARK "%s%s", mark, (int)keep, path,
                 separator, name);
        return;
    }
    // A name longer than the title itself: its beginning.
    int name_room = room - fixed_part - (int)strlen(CUT_MARK);
    size_t keep = whole_letters(name, name_room > 0 ? (size_t)name_room : 0);
    snprintf(title, size, "%s" TITLE_TEXT "%.*s" CUT_MARK, mark, (int)keep, name);
}

// "<mark><name> - Zarvo Avatar Editor", the name cut at its end when the
// whole does not fit.
static void document_first_title(const char *mark, const char *name, char *title, size_t size) {
    int room = (int)size - 1;
    int fixed_part = (int)(strlen(mark) + strlen(" - " PROGRAM_TEXT));
    if (fixed_part + (int)strlen(name) <= room) {
        snprintf(title, size, "%s%s - " PROGRAM_TEXT, mark, name);
        return;
    }
    int name_room = room - fixed_part - (int)strlen(CUT_MARK);
    size_t keep = whole_letters(name, name_room > 0 ? (size_t)name_room : 0);
    snprintf(title, size, "%s%.*s" CUT_MARK " - " PROGRAM_TEXT, mark, (int)keep, name);
}

void compose_window_title(WindowTitleLayout layout, const char *mark, const char *path, char *title,
                          size_t size) {
    const char *shown = path[0] ? path : "Untitled";
    if (layout == TITLE_DOCUMENT_FIRST)
        document_first_title(mark, path[0] ? get_filename(shown) : shown, title, size);
    else
        shorten_title(mark, shown, title, size);
}

void update_window_title(void) {
    static char shown[PATH_SIZE];
    readable_name(the_document().path, shown, sizeof(shown));
    compose_window_title(window_title_layout(), document_modified() ? "*" : "", shown, window_title,
                         sizeof(window_title));
    set_window_title_utf8(window_title);
}

const char *window_title_text(void) {
    return window_title;
}
