#include "document/readable_name.h"

// Length of the valid UTF-8 letter at s, or 0.
static int letter_length(const unsigned char *s) {
    unsigned c = s[0];
    if (c < 0x80)
        return 1;
    int n;
    unsigned least;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    unsigned value = c & (0x7F >> n);
    for (int i = 1; i < n; i++) {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (s[i] & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not letters.
    if (value < least || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    return n;
}

void readable_name(const char *name, char *out, size_t size) {
    if (!size)
        return;
    const unsigned char *s = (const unsigned char *)name;
    size_t used = 0;
    while (*s) {
        int n = letter_length(s);
        size_t take = n ? (size_t)n : 1;
        if (used + take >= size)
            break;
        if (n) {
            for (int i = 0; i < n; i++)
                out[used++] = (char)s[i];
        } else {
            out[used++] = '?';
        }
        s += take;
    }
    out[used] = 0;
}
