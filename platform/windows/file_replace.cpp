#include "platform/file_replace.h"

#include <windows.h>

#include <stdio.h>

#include <string>

#include "platform/windows/wide_text.h"

namespace {

void set_reason(char *reason, size_t reason_size, DWORD error) {
    if (!reason || !reason_size)
        return;
    // Windows names the sharing, not the program that holds the file.
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
        error == ERROR_UNABLE_TO_REMOVE_REPLACED) {
        snprintf(reason, reason_size, "Another program is using the file");
        return;
    }
    // The system's words in the user's language, which the editor shows as
    // UTF-8 like all its texts.
    wchar_t text[256] = L"";
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL,
                             error, 0, text, sizeof(text) / sizeof(text[0]), NULL);
    while (n > 0 && (text[n - 1] == L'\n' || text[n - 1] == L'\r' || text[n - 1] == L'.'))
        text[--n] = 0;
    std::string words;
    if (!n || !wide_to_utf8(text, n, &words))
        words = "unknown error";
    snprintf(reason, reason_size, "%s", words.c_str());
}

// Whether the name itself is a link or a junction, not what it leads to.
int names_link_w(const std::wstring &name) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(name.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(h);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           IsReparseTagNameSurrogate(found.dwReserved0);
}

// Why what path names is not written over, or NULL: only a file on a disk
// is. A link (or junction) is written through: target becomes the file it
// leads to, so the link stays as it is.
const char *target_problem(std::wstring *target) {
    HANDLE h =
        CreateFileW(target->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return NULL; // not there yet, or the write below tells why
    const char *problem = NULL;
    BY_HANDLE_FILE_INFORMATION info;
    DWORD type = GetFileType(h);
    if (type == FILE_TYPE_PIPE)
        problem = "It is a pipe, not a file.";
    else if (type != FILE_TYPE_DISK)
        problem = "It is a device, not a file.";
    else if (GetFileInformationByHandle(h, &info) &&
             (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        problem = "It is a folder, not a file.";
    else if (names_link_w(*target)) {
        wchar_t final_path[32768];
        DWORD n = GetFinalPathNameByHandleW(h, final_path, 32768, FILE_NAME_NORMALIZED);
        if (n > 0 && n < 32768)
            target->assign(final_path, n);
    }
    CloseHandle(h);
    return problem;
}

} // namespace

int replace_file_contents(const char *path, const unsigned char *data, size_t size, char *reason,
                          size_t reason_size) {
    std::wstring target;
    if (!utf8_to_wide(path, &target) || target.empty()) {
        set_reason(reason, reason_size, ERROR_INVALID_NAME);
        return 0;
    }
    const char *problem = target_problem(&target);
    if (problem) {
        if (reason && reason_size)
            snprintf(reason, reason_size, "%s", problem);
        return 0;
    }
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
