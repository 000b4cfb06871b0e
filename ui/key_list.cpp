/*
 * Writes the key list and then the menu list in two passes over the command table. Each line is
 * put together in a local buffer and then added whole, and the first one that does not fit ends
 * the writing. Submenus are listed by recursion, each into a buffer of its own.
 */
#include "ui/key_list.h"

#include <stdio.h>
#include <string.h>

#include "ui/commands.h"

namespace {

// Appends line and a line break when both fit; 0 when they do not.
int append_line(char *text, size_t size, size_t *used, const char *line) {
    size_t n = strlen(line);
    // The 2 is for the line break and the ending zero: "KEYS" needs 6 bytes. A refused line leaves
    // the text as it was.
    if (*used + n + 2 > size)
        return 0;
    memcpy(text + *used, line, n);
    text[*used + n] = '\n';
    *used += n + 1;
    text[*used] = 0;
    return 1;
}

// Appends s to out as far as it fits.
void append_text(char *out, size_t size, size_t *used, const char *s) {
    if (*used + 1 >= size)
        return;
    // Measured afterwards because snprintf returns the full length even when it cuts the text,
    // which would push used past the end.
    snprintf(out + *used, size - *used, "%s", s);
    *used += strlen(out + *used);
}

// The items of menu m, comma-separated, appended to out; an item that opens
// a submenu is followed by that menu's items in brackets.
void write_menu_items(const CommandTable &table, int m, char *out, size_t size, size_t *used,
                      int depth) {
    int first = 1;
    for (int i = 0; i < table.count; i++) {
        const Command &c = table.rows[i];
        if (c.menu != m || !c.label[0] || c.items)
            continue;
        char name[96];
        plain_label(c.label, name, sizeof(name));
        if (!first)
            append_text(out, size, used, ", ");
        append_text(out, size, used, name);
        first = 0;
        // The depth bounds a table whose submenus open each other.
        if (c.submenu != NO_MENU && depth < 8) {
            // Filled first, so that a submenu with nothing to list gets no empty brackets. Its
            // text is cut at 511 bytes.
            char inner[512] = "";
            size_t inner_used = 0;
            write_menu_items(table, c.submenu, inner, sizeof(inner), &inner_used, depth + 1);
            if (inner[0]) {
                append_text(out, size, used, " (");
                append_text(out, size, used, inner);
                append_text(out, size, used, ")");
            }
        }
    }
}

} // namespace

void write_key_list(char *text, size_t size) {
    if (size == 0)
        return;
    // The text is a valid empty string even when there is no table.
    text[0] = 0;
    const CommandTable *table = command_table();
    if (!table)
        return;
    size_t used = 0;
    if (!append_line(text, size, &used, "KEYS"))
        return;
    for (int i = 0; i < table->count; i++) {
        const Command &c = table->rows[i];
        char keys[128], what[192], line[352];
        command_key_text(c, " or ", keys, sizeof(keys));
        if (!keys[0])
            continue;
        if (c.help)
            snprintf(what, sizeof(what), "%s", c.help);
        else
            plain_label(c.label, what, sizeof(what));
        // At most 127 + 2 + 191 characters, so line never cuts it.
        snprintf(line, sizeof(line), "%s  %s", keys, what);
        if (!append_line(text, size, &used, line))
            return;
    }
    // The empty line sets the two lists apart.
    if (!append_line(text, size, &used, "") || !append_line(text, size, &used, "MENUS"))
        return;
    for (int i = 0; i < table->count; i++) {
        const Command &c = table->rows[i];
        // Only bar entries that open a menu get a line, such as "Title: First, Second (Inner)."
        if (c.menu != MENU_BAR_ID || c.submenu == NO_MENU)
            continue;
        char line[1024];
        plain_label(c.label, line, sizeof(line));
        size_t line_used = strlen(line);
        append_text(line, sizeof(line), &line_used, ": ");
        write_menu_items(*table, c.submenu, line, sizeof(line), &line_used, 0);
        append_text(line, sizeof(line), &line_used, ".");
        if (!append_line(text, size, &used, line))
            return;
    }
}
