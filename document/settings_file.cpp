#include "document/settings_file.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "document/file_bytes.h"
#include "platform/error_text.h"
#include "platform/file_open.h"
#include "platform/file_replace.h"

namespace {

// The first line of every settings file of this editor.
const char HEADER[] = "[zarvo-avatar-editor settings]";

int fail(char *reason, size_t reason_size, const char *why) {
    if (reason && reason_size)
        snprintf(reason, reason_size, "%s", why);
    return 0;
}

// A whole number from min to max, written in plain decimal digits.
int parse_number(const std::string &text, int min, int max, int *value) {
    if (text.empty() || text.size() > 3)
        return 0;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    if (n < min || n > max)
        return 0;
    *value = n;
    return 1;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Names keep their bytes as they are, except those that would break the
// line: controls, DEL and '%' itself are written "%XX".
std::string escape_path(const char *path) {
    std::string out;
    for (const unsigned char *p = (const unsigned char *)path; *p; p++) {
        if (*p < 0x20 || *p == 0x7F || *p == '%') {
            char code[4];
            snprintf(code, sizeof(code), "%%%02X", *p);
            out += code;
        } else {
            out += (char)*p;
        }
    }
    return out;
}

// The path written in text; 0 when an escape is broken, it holds a zero
// byte or it is too long for a path.
int unescape_path(const std::string &text, char *path) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i++) {
        int byte = (unsigned char)text[i];
        if (byte == '%') {
            if (i + 2 >= text.size())
                return 0;
            int high = hex_digit(text[i + 1]), low = hex_digit(text[i + 2]);
            if (high < 0 || low < 0)
                return 0;
            byte = high * 16 + low;
            i += 2;
        }
        if (byte == 0 || n + 1 >= PATH_SIZE)
            return 0;
        path[n++] = (char)byte;
    }
    path[n] = 0;
    return 1;
}

// The keys of whole numbers and of folders, with their ranges and fields.
const struct {
    const char *key;
    int min, max;
    int Settings::*field;
} NUMBER_KEYS[] = {{"scale", 1, SETTINGS_SCALE_MAX, &Settings::scale},
                   {"grid", 0, 1, &Settings::grid},
                   {"left-colour", 0, 255, &Settings::left_colour},
                   {"right-colour", 0, 255, &Settings::right_colour}};
const struct {
    const char *key;
    char (Settings::*field)[PATH_SIZE];
} FOLDER_KEYS[] = {{"avatar-folder", &Settings::avatar_folder},
                   {"picture-folder", &Settings::picture_folder}};

// The value of key into read: 0 when it is not valid. Other keys are a
// newer editor's: passed over.
int take_value(const std::string &key, const std::string &value, Settings *read) {
    for (const auto &n : NUMBER_KEYS)
        if (key == n.key)
            return parse_number(value, n.min, n.max, &(read->*n.field));
    for (const auto &f : FOLDER_KEYS)
        if (key == f.key)
            return unescape_path(value, read->*f.field);
    if (key != "recent")
        return 1;
    char path[PATH_SIZE];
    if (!unescape_path(value, path) || !path[0])
        return 0;
    // Past eight, the oldest are dropped as the editor itself would.
    if (read->recent_count < RECENT_MAX)
        memcpy(read->recent[read->recent_count++], path, strlen(path) + 1);
    return 1;
}

// A line under the first one into read, kept for the next write. 1, or 0
// with the reason.
int take_line(const std::string &line, int line_number, Settings *read, char *reason,
              size_t reason_size) {
    read->lines.push_back(line);
    if (line.empty() || line[0] == '#')
        return 1;
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
        char why[128];
        snprintf(why, sizeof(why), "Line %d is damaged.", line_number);
        return fail(reason, reason_size, why);
    }
    std::string key = line.substr(0, equals);
    if (take_value(key, line.substr(equals + 1), read))
        return 1;
    char why[PATH_SIZE / 16];
    snprintf(why, sizeof(why), "The value of \"%.40s\" on line %d is not valid.", key.c_str(),
             line_number);
    return fail(reason, reason_size, why);
}

} // namespace

int parse_settings(const unsigned char *data, size_t size, Settings *settings, char *reason,
                   size_t reason_size) {
    if (size == 0)
        return fail(reason, reason_size, "The file is empty.");
    if (memchr(data, 0, size))
        return fail(reason, reason_size, "It is not a settings file of this editor.");
    // Written whole, a settings file ends with its last line's end; one
    // that does not was cut short.
    if (data[size - 1] != '\n')
        return fail(reason, reason_size, "The file ends in the middle of a line.");
    Settings read;
    read.recent_count = 0;
    const char *text = (const char *)data;
    size_t at = 0;
    int line_number = 0;
    while (at < size) {
        const char *end = (const char *)memchr(text + at, '\n', size - at);
        std::string line(text + at, end - (text + at));
        at = (size_t)(end - text) + 1;
        // A file edited on Windows may end its lines with "\r\n".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line_number++ == 0 && line != HEADER)
            return fail(reason, reason_size, "It is not a settings file of this editor.");
        if (line_number > 1 && !take_line(line, line_number, &read, reason, reason_size))
            return 0;
    }
    *settings = read;
    return 1;
}

namespace {

const char *const KEYS[] = {"scale",         "grid",           "left-colour", "right-colour",
                            "avatar-folder", "picture-folder", "recent"};

// The key of a line of this editor's, or NULL for a comment, an empty line
// or a newer editor's key.
const char *own_key(const std::string &line) {
    size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string::npos)
        return NULL;
    for (const char *key : KEYS)
        if (line.compare(0, equals, key) == 0 && strlen(key) == equals)
            return key;
    return NULL;
}

// The lines of key as settings have it now: none for a value not set.
std::string lines_of(const Settings &s, const char *key) {
    for (const auto &n : NUMBER_KEYS)
        if (strcmp(key, n.key) == 0) {
            if (s.*n.field == SETTINGS_UNSET)
                return "";
            char line[64];
            snprintf(line, sizeof(line), "%s=%d\n", n.key, s.*n.field);
            return line;
        }
    for (const auto &f : FOLDER_KEYS)
        if (strcmp(key, f.key) == 0)
            return (s.*f.field)[0] ? std::string(f.key) + "=" + escape_path(s.*f.field) + "\n" : "";
    std::string text;
    for (int i = 0; i < s.recent_count && i < RECENT_MAX; i++)
        text += "recent=" + escape_path(s.recent[i]) + "\n";
    return text;
}

} // namespace

std::string format_settings(const Settings &s) {
    std::string text = std::string(HEADER) + "\n";
    std::vector<const char *> written;
    auto write_key = [&](const char *key) {
        if (std::find(written.begin(), written.end(), key) != written.end())
            return;
        written.push_back(key);
        text += lines_of(s, key);
    };
    for (const std::string &line : s.lines) {
        const char *key = own_key(line);
        if (key)
            write_key(key);
        else
            text += line + "\n";
    }
    for (const char *key : KEYS)
        write_key(key);
    return text;
}

SettingsRead read_settings_file(const char *path, Settings *settings, char *reason,
                                size_t reason_size) {
    FileBytes bytes;
    FileReadResult result = read_file_bytes(path, SETTINGS_FILE_MAX, &bytes, reason, reason_size);
    if (result == FILE_READ_FAILED && errno == ENOENT) {
        // A link to nothing is not the editor's to write through.
        if (!names_link(path))
            return SETTINGS_MISSING;
        fail(reason, reason_size, "It is a link to a file that is not there.");
    }
    if (result != FILE_READ_DONE)
        return SETTINGS_IGNORED;
    int ok = parse_settings(bytes.data.get(), bytes.size, settings, reason, reason_size);
    return ok ? SETTINGS_READ : SETTINGS_IGNORED;
}

int write_settings_file(const char *path, const Settings &settings, char *reason,
                        size_t reason_size) {
    std::string text = format_settings(settings);
    return replace_file_contents(path, (const unsigned char *)text.data(), text.size(), reason,
                                 reason_size);
}

int set_aside_settings_file(const char *path, char *kept_as, size_t kept_size, char *reason,
                            size_t reason_size) {
    if ((size_t)snprintf(kept_as, kept_size, "%s.damaged", path) >= kept_size)
        return fail(reason, reason_size, error_text(ENAMETOOLONG));
    if (!rename_file(path, kept_as))
        return fail(reason, reason_size, error_text(errno));
    return 1;
}

void add_recent(Settings *s, const char *name) {
    if (!name[0] || strlen(name) >= PATH_SIZE)
        return;
    // A copy: name may be one of the entries that move.
    char path[PATH_SIZE];
    memcpy(path, name, strlen(name) + 1);
    int found = -1;
    for (int i = 0; i < s->recent_count; i++)
        if (strcmp(s->recent[i], path) == 0)
            found = i;
    // The entry moves to the front; the others keep their order behind it.
    int last = found;
    if (last < 0)
        last = s->recent_count < RECENT_MAX ? s->recent_count++ : RECENT_MAX - 1;
    for (int i = last; i > 0; i--)
        memcpy(s->recent[i], s->recent[i - 1], PATH_SIZE);
    snprintf(s->recent[0], PATH_SIZE, "%s", path);
}

void remove_recent(Settings *s, int i) {
    if (i < 0 || i >= s->recent_count)
        return;
    for (int k = i; k + 1 < s->recent_count; k++)
        memcpy(s->recent[k], s->recent[k + 1], PATH_SIZE);
    s->recent_count--;
    s->recent[s->recent_count][0] = 0;
}
