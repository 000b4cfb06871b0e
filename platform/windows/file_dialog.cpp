#include "platform/file_dialog.h"

#include <allegro.h>
#include <winalleg.h>

#include <commdlg.h>
#include <string.h>

#include <string>

namespace {

enum { FILE_NAME_UNITS = 1024 };

// UTF-8 of the given length (embedded zeros kept) as UTF-16.
std::wstring widen(const char *text, size_t length) {
    if (!text || !length)
        return std::wstring();
    int units = MultiByteToWideChar(CP_UTF8, 0, text, (int)length, NULL, 0);
    if (units <= 0)
        return std::wstring();
    std::wstring wide((size_t)units, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, (int)length, &wide[0], units);
    return wide;
}

std::wstring widen(const char *text) {
    return text ? widen(text, strlen(text)) : std::wstring();
}

size_t filter_text_length(const char *text) {
    if (!text)
        return 0;
    size_t n = 0;
    while (text[n])
        n += strlen(text + n) + 1;
    return n + 1;
}

} // namespace

int native_file_dialog(const NativeDialogRequest *request, char *path, size_t path_size) {
    // The start path splits into the folder the dialog opens and the name it
    // proposes; the dialog wants backslashes.
    std::wstring start = widen(request->start_path);
    for (wchar_t &c : start)
        if (c == L'/')
            c = L'\\';
    size_t cut = start.find_last_of(L'\\');
    std::wstring folder = cut == std::wstring::npos ? std::wstring() : start.substr(0, cut + 1);
    std::wstring name = cut == std::wstring::npos ? start : start.substr(cut + 1);

    wchar_t file[FILE_NAME_UNITS] = {0};
    if (name.size() < FILE_NAME_UNITS)
        memcpy(file, name.c_str(), name.size() * sizeof(wchar_t));

    std::wstring filter = widen(request->filter_text, filter_text_length(request->filter_text));
    std::wstring title = widen(request->title);
    std::wstring extension = widen(request->default_extension);

    OPENFILENAMEW ofn;
    memset(&ofn, 0, sizeof(ofn));
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = win_get_window();
    ofn.lpstrFilter = filter.empty() ? NULL : filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = FILE_NAME_UNITS;
    ofn.lpstrInitialDir = folder.empty() ? NULL : folder.c_str();
    ofn.lpstrTitle = title.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    if (request->save_mode) {
        ofn.Flags |= OFN_OVERWRITEPROMPT;
        ofn.lpstrDefExt = extension.empty() ? NULL : extension.c_str();
    } else {
        ofn.Flags |= OFN_FILEMUSTEXIST;
    }
    BOOL chosen = request->save_mode ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    if (!chosen)
        return NATIVE_DIALOG_CANCELLED;

    int bytes = WideCharToMultiByte(CP_UTF8, 0, file, -1, NULL, 0, NULL, NULL);
    if (bytes <= 0 || (size_t)bytes > path_size)
        return NATIVE_DIALOG_CANCELLED;
    WideCharToMultiByte(CP_UTF8, 0, file, -1, path, bytes, NULL, NULL);
    return NATIVE_DIALOG_CHOSEN;
}
