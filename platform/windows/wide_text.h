// Windows names files and texts in UTF-16; the editor keeps them in UTF-8.
// The conversions between the two for the system's wide calls.
#pragma once

#include <stddef.h>

#include <string>

// UTF-8 text of the given length (zeros inside kept) as UTF-16. 1 with it in
// out; 0 when the text is not valid UTF-8, so that a damaged name never
// stands for some other file.
int utf8_to_wide(const char *text, size_t length, std::wstring *out);
// The same for text ending in a zero; none is taken as empty.
int utf8_to_wide(const char *text, std::wstring *out);

// UTF-16 text ending in a zero as UTF-8 in out. 1 when it is whole there; 0
// (out empty) when it does not fit or cannot be converted.
int wide_to_utf8(const wchar_t *text, char *out, size_t size);
// The same for UTF-16 of the given length, as a string; 0 when it cannot be
// converted.
int wide_to_utf8(const wchar_t *text, size_t length, std::string *out);
