#include "platform/error_text.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"

const char *error_text(int number) {
    static thread_local char text[256];
    DWORD error = system_error_for_errno(number);
    wchar_t words[256] = L"";
    // The system's words in the user's language, shown as UTF-8 like all
    // the editor's texts, without the line end and the full stop.
    DWORD n = error ? FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     NULL, error, 0, words, sizeof(words) / sizeof(words[0]), NULL)
                    : 0;
    while (n > 0 && (words[n - 1] == L'\n' || words[n - 1] == L'\r' || words[n - 1] == L' ' ||
                     words[n - 1] == L'.'))
        words[--n] = 0;
    std::string utf8;
    if (n > 0 && wide_to_utf8(words, n, &utf8))
        snprintf(text, sizeof(text), "%s", utf8.c_str());
    else
        snprintf(text, sizeof(text), "%s", strerror(number));
    return text;
}
