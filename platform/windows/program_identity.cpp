#include "platform/program_identity.h"

#include <windows.h>

#include <wchar.h>

#include <string>

#include "platform/windows/wide_text.h"

const char *program_name(void) {
    static std::string name;
    if (!name.empty())
        return name.c_str();
    wchar_t path[32768];
    DWORD n = GetModuleFileNameW(NULL, path, sizeof(path) / sizeof(path[0]));
    if (n > 0 && n < sizeof(path) / sizeof(path[0])) {
        const wchar_t *base = path;
        for (const wchar_t *p = path; *p; p++)
            if (*p == L'\\' || *p == L'/')
                base = p + 1;
        size_t length = wcslen(base);
        if (length > 4 && _wcsicmp(base + length - 4, L".exe") == 0)
            length -= 4;
        if (!wide_to_utf8(base, length, &name))
            name.clear();
    }
    if (name.empty())
        name = "zarvo-avatar-editor";
    return name.c_str();
}

// The two programs differ only in the subsystem their header names.
int program_has_no_window(void) {
    const unsigned char *image = (const unsigned char *)GetModuleHandleW(NULL);
    if (!image)
        return 0;
    const IMAGE_DOS_HEADER *dos = (const IMAGE_DOS_HEADER *)image;
    const IMAGE_NT_HEADERS *nt = (const IMAGE_NT_HEADERS *)(image + dos->e_lfanew);
    return nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_CUI;
}

const char *window_program_file(void) {
    return "zarvo-avatar-editor.exe";
}
