/*
 * Tells the running program's name from its own file, and its kind from the subsystem field of its
 * loaded header.
 */
#include "platform/program_identity.h"

#include <windows.h>

#include <string.h>
#include <strings.h>

#include <string>

#include "platform/path_names.h"
#include "platform/windows/wide_text.h"

const char *program_name(void) {
    // Kept once worked out, so the pointer returned stays good for later calls.
    static std::string name;
    if (!name.empty())
        return name.c_str();
    wchar_t path[32768];
    DWORD n = GetModuleFileNameW(NULL, path, sizeof(path) / sizeof(path[0]));
    std::string whole;
    // A result equal to the buffer's length means the path was cut short, so it is not used.
    if (n > 0 && n < sizeof(path) / sizeof(path[0]) && wide_to_utf8(path, n, &whole)) {
        const char *base = file_name_of(whole.c_str());
        const char *extension = extension_of(base);
        name = base;
        if (extension && strcasecmp(extension, "exe") == 0)
            name.resize(stem_length(base));
    }
    if (name.empty())
        name = "zarvo-avatar-editor";
    return name.c_str();
}

// The two programs differ only in the subsystem their header names.
int program_has_no_window(void) {
    // A module handle is the image's load address, so the headers are read straight from memory.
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
