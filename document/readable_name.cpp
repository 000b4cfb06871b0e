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

// U+FFFD, the sign of a letter that cannot be read.
static const char REPLACEMENT[] = "\xEF\xBF\xBD";

void readable_name(const char *name, char *out, size_t size) {
    if (!size)
        return;
    const unsigned char *s = (const unsigned char *)name;
    size_t used = 0;
    while (*s) {
        int n = letter_length(s);
        const char *letter = n ? (const char *)s : REPLACEMENT;
        size_t length = n ? (size_t)n : sizeof(REPLACEMENT) - 1;
        if (used + length >= size)
            break;
        for (size_t i = 0; i < length; i++)
            out[used++] = letter[i];
        s += n ? n : 1;
    }
    out[used] = 0;
}
