/*
 * Converts between UTF-8 and UTF-16 in two system calls, the first to measure and the second to
 * fill a string of just that size; a failed conversion leaves the string empty.
 */
#include "platform/windows/wide_text.h"

#include <windows.h>

#include <string.h>

int utf8_to_wide(const char *text, size_t length, std::wstring *out) {
    out->clear();
    // The system call refuses a zero length, so empty text is answered here.
    if (length == 0)
        return 1;
    // The system call takes the length as an int.
    if (length > 0x7fffffff)
        return 0;
    int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, (int)length, NULL, 0);
    if (units <= 0)
        return 0;
    out->resize((size_t)units);
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, (int)length, &(*out)[0], units) !=
        units) {
        out->clear();
        return 0;
    }
    return 1;
}

int utf8_to_wide(const char *text, std::wstring *out) {
    return utf8_to_wide(text, text ? strlen(text) : 0, out);
}

int wide_to_utf8(const wchar_t *text, size_t length, std::string *out) {
    out->clear();
    if (length == 0)
        return 1;
    if (length > 0x7fffffff)
        return 0;
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, (int)length, NULL, 0, NULL, NULL);
    if (bytes <= 0)
        return 0;
    out->resize((size_t)bytes);
    if (WideCharToMultiByte(CP_UTF8, 0, text, (int)length, &(*out)[0], bytes, NULL, NULL) !=
        bytes) {
        out->clear();
        return 0;
    }
    return 1;
}

// The size must also hold the closing zero: 8 bytes of UTF-8 need a size of 9. Longer text is
// refused whole, not cut.
int wide_to_utf8(const wchar_t *text, char *out, size_t size) {
    if (size == 0)
        return 0;
    out[0] = 0;
    std::string utf8;
    if (!text || !wide_to_utf8(text, wcslen(text), &utf8) || utf8.size() >= size)
        return 0;
    memcpy(out, utf8.c_str(), utf8.size() + 1);
    return 1;
}
