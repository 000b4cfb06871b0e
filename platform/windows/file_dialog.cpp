/*
 * Shows the system's open or save dialog for a request in UTF-8 and returns the chosen path in
 * UTF-8. The request's texts are widened into local strings that ofn only points into, so they
 * have to stay unchanged until the dialog returns.
 */
#include "platform/file_dialog.h"

#include <allegro.h>
#include <winalleg.h>

#include <commdlg.h>
#include <string.h>

#include <string>

#include "platform/windows/wide_text.h"

namespace {

enum { FILE_NAME_UNITS = 1024 };

// Texts of the editor as the dialog takes them; one that is not UTF-8 is
// left empty.
std::wstring widen(const char *text, size_t length) {
    std::wstring wide;
    utf8_to_wide(text, length, &wide);
    return wide;
}

std::wstring widen(const char *text) {
    std::wstring wide;
    utf8_to_wide(text, &wide);
    return wide;
}

// Length of a list of zero-ended strings that an empty string closes, with all zeros counted,
// since strlen would stop at the first. "PCX", "*.pcx" and the closing zero give 4 + 6 + 1 = 11.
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
    // The folder keeps its backslash: "C:\face.pcx" splits into "C:\" and "face.pcx", while "C:"
    // alone would mean the current folder of that drive.
    std::wstring folder = cut == std::wstring::npos ? std::wstring() : start.substr(0, cut + 1);
    std::wstring name = cut == std::wstring::npos ? start : start.substr(cut + 1);

    wchar_t file[FILE_NAME_UNITS] = {0};
    // A name of 1024 units or more is not proposed. A shorter one leaves at least one zero of the
    // cleared buffer to end it.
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
        // Added by the dialog when the user types a name without an extension.
        ofn.lpstrDefExt = extension.empty() ? NULL : extension.c_str();
    } else {
        ofn.Flags |= OFN_FILEMUSTEXIST;
    }
    BOOL chosen = request->save_mode ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    if (!chosen)
        return NATIVE_DIALOG_CANCELLED;

    if (!wide_to_utf8(file, path, path_size))
        return NATIVE_DIALOG_CANCELLED;
    return NATIVE_DIALOG_CHOSEN;
}
