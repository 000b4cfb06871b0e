/*
 * Looks up, describes and runs the rows of the table in use. use_command_table has to come first:
 * until then, searches by name or by tool find nothing. run_command asks command_enabled before it
 * calls a row's function, while key_binding_match only compares a press with a binding and leaves
 * the choice of row to its caller.
 */
#include "ui/commands.h"

#include <allegro.h>
#include <stdio.h>
#include <string.h>

#include "editing/face_and_tool.h"
#include "state/shown_changes.h"

// Borrowed, not copied: the table must outlive its use here.
static const CommandTable *table_in_use = NULL;

void use_command_table(const CommandTable *table) {
    table_in_use = table;
}

const CommandTable *command_table(void) {
    return table_in_use;
}

const Command *find_command(const char *name) {
    if (!table_in_use)
        return NULL;
    for (int i = 0; i < table_in_use->count; i++) {
        // The first row with exactly this name wins.
        if (strcmp(table_in_use->rows[i].name, name) == 0)
            return &table_in_use->rows[i];
    }
    return NULL;
}

int command_enabled(const Command &c) {
    // A missing condition counts as met; with both set, both must be non-zero.
    return (!c.enabled || c.enabled()) && (!c.enabled_with || c.enabled_with(c.arg));
}

int command_ticked(const Command &c) {
    if (c.ticked && c.ticked())
        return 1;
    return c.choice && c.choice() == c.arg;
}

int run_command(const Command &c, int arg) {
    if (!command_enabled(c))
        return 1;
    // run goes first, and arg is then unused.
    if (c.run)
        c.run();
    else if (c.run_with)
        c.run_with(arg);
    // A command is the user asking for a change: the next frame shows it.
    note_shown_change();
    return 1;
}

static const struct {
    int key;
    const char *name;
} key_names[] = {
    {KEY_ESC, "Esc"},
    {KEY_LEFT, "Left"},
    {KEY_RIGHT, "Right"},
    {KEY_UP, "Up"},
    {KEY_DOWN, "Down"},
    {KEY_PGUP, "Page Up"},
    {KEY_PGDN, "Page Down"},
    {KEY_HOME, "Home"},
    {KEY_END, "End"},
    {KEY_INSERT, "Insert"},
    {KEY_DEL, "Delete"},
    {KEY_ENTER, "Enter"},
    {KEY_SPACE, "Space"},
    {KEY_TAB, "Tab"},
    {KEY_BACKSPACE, "Backspace"},
    {KEY_MINUS, "-"},
    {KEY_EQUALS, "="},
    {KEY_MINUS_PAD, "Keypad -"},
    {KEY_PLUS_PAD, "Keypad +"},
    {KEY_ALT, "Alt"},
    {KEY_ALTGR, "AltGr"},
};

static void key_name(int k, char *text, size_t size) {
    // Relies on Allegro numbering the letters in a row: KEY_C is two past KEY_A and gives "C".
    if (k >= KEY_A && k <= KEY_Z) {
        snprintf(text, size, "%c", 'A' + (k - KEY_A));
        return;
    }
    if (k >= KEY_0 && k <= KEY_9) {
        snprintf(text, size, "%c", '0' + (k - KEY_0));
        return;
    }
    if (k >= KEY_F1 && k <= KEY_F12) {
        snprintf(text, size, "F%d", 1 + (k - KEY_F1));
        return;
    }
    for (const auto &n : key_names) {
        if (n.key == k) {
            snprintf(text, size, "%s", n.name);
            return;
        }
    }
    snprintf(text, size, "key %d", k);
}

void key_binding_name(const KeyBinding &k, char *text, size_t size) {
    char name[32];
    key_name(k.key, name, sizeof(name));
    snprintf(text, size, "%s%s%s", k.ctrl == MOD_DOWN ? "Ctrl+" : "",
             k.shift == MOD_DOWN ? "Shift+" : "", name);
}

void command_key_text(const Command &c, const char *separator, char *text, size_t size) {
    if (size == 0)
        return;
    text[0] = 0;
    size_t used = 0;
    for (const KeyBinding &k : c.keys) {
        if (!k.key)
            continue;
        char name[48];
        key_binding_name(k, name, sizeof(name));
        // used is 0 only before the first binding, which so gets no separator. With ", " between
        // them, F4 and Ctrl+N take 2 + 8 = 10 characters.
        int n = snprintf(text + used, size - used, "%s%s", used ? separator : "", name);
        // Out of room: the text stays cut short but terminated.
        if (n < 0 || (size_t)n >= size - used)
            return;
        used += (size_t)n;
    }
}

void tool_key_text(int tool, char *text, size_t size) {
    if (size == 0)
        return;
    text[0] = 0;
    const CommandTable *table = command_table();
    for (int i = 0; table && i < table->count; i++) {
        const Command &c = table->rows[i];
        if (c.run_with == choose_tool_command && c.arg == tool) {
            command_key_text(c, " or ", text, size);
            return;
        }
    }
}

void plain_label(const char *label, char *text, size_t size) {
    if (size == 0)
        return;
    size_t n = 0;
    for (const char *p = label; *p && n + 1 < size; p++) {
        // "&&" stands for one '&'.
        if (*p == '&' && p[1] != '&')
            continue;
        // Only the first of a "&&" gets here; stepping on writes the second, once.
        if (*p == '&')
            p++;
        text[n++] = *p;
    }
    text[n] = 0;
}

static int rule_met(int rule, int down) {
    // down may be any non-zero value, so it is made a yes or no before comparing.
    return rule == MOD_ANY || (rule == MOD_DOWN) == (down != 0);
}

int key_binding_match(const KeyBinding &k, const KeyPress &press) {
    if (!k.key || k.key != press.key)
        return -1;
    if (!rule_met(k.ctrl, press.ctrl) || !rule_met(k.shift, press.shift))
        return -1;
    // Shift+R scores 1 on plain_key(KEY_R) and 2 on shift_key(KEY_R), so a caller can prefer the
    // closer binding.
    return (k.ctrl != MOD_ANY) + (k.shift != MOD_ANY);
}
