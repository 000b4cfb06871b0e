#include "platform/file_replace.h"

#include <windows.h>

#include <stdio.h>

#include <string>

namespace {

std::wstring wide(const char *utf8) {
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, NULL, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring w((size_t)n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &w[0], n);
    w.resize((size_t)n - 1);
    return w;
}

void set_reason(char *reason, size_t reason_size, DWORD error) {
    if (!reason || !reason_size)
        return;
    char text[256] = "";
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL,
                             error, 0, text, sizeof(text), NULL);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == '.'))
        text[--n] = 0;
    snprintf(reason, reason_size, "%s", n ? text : "unknown error");
}

} // namespace

int replace_file_contents(const char *path, const unsigned char *data, size_t size, char *reason,
                          size_t reason_size) {
    std::wstring target = wide(path);
    DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        set_reason(reason, reason_size, ERROR_ACCESS_DENIED);
        return 0;
    }
    std::wstring temp = target + L".saving-" + std::to_wstring(GetCurrentProcessId());
    HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) {
        set_reason(reason, reason_size, GetLastError());
        return 0;
    }
    BOOL ok = TRUE;
    DWORD error = 0;
    while (ok && size > 0) {
        DWORD chunk = size > 0x40000000 ? 0x40000000 : (DWORD)size, written = 0;
        ok = WriteFile(h, data, chunk, &written, NULL) && written == chunk;
        data += written;
        size -= written;
    }
    ok = ok && FlushFileBuffers(h);
    if (!ok)
        error = GetLastError();
    CloseHandle(h);
    // Replacing keeps the old file's attributes and security where it exists.
    if (ok && attributes != INVALID_FILE_ATTRIBUTES)
        ok = ReplaceFileW(target.c_str(), temp.c_str(), NULL, REPLACEFILE_IGNORE_MERGE_ERRORS, NULL,
                          NULL);
    else if (ok)
        ok = MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        if (!error)
            error = GetLastError();
        DeleteFileW(temp.c_str());
        set_reason(reason, reason_size, error);
        return 0;
    }
    return 1;
}
