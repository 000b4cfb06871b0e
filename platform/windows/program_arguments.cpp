/*
 * Replaces the program's arguments with UTF-8 copies made from the wide command line, and switches
 * an attached console's output to UTF-8, with the old code page put back at exit.
 */
#include "platform/program_arguments.h"

#include <windows.h>

#include <shellapi.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/windows/wide_text.h"

void utf8_program_arguments(int *argc, char ***argv) {
    static std::vector<std::string> words;
    static std::vector<char *> pointers;
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return;
    std::vector<std::string> converted((size_t)(count > 0 ? count : 0));
    int ok = count > 0;
    for (int i = 0; ok && i < count; i++)
        ok = wide_to_utf8(wide[i], wcslen(wide[i]), &converted[(size_t)i]);
    LocalFree(wide);
    if (!ok)
        return;
    // The pointers handed out lead into these static strings, so the swap comes first, and a later
    // successful call invalidates an earlier argv.
    words.swap(converted);
    pointers.clear();
    for (std::string &w : words)
        pointers.push_back(&w[0]);
    // C promises that argv[argc] is null.
    pointers.push_back(nullptr);
    *argc = count;
    *argv = pointers.data();
}

// The console's code page before the program set it.
static UINT console_page = 0;

static void put_console_page_back(void) {
    SetConsoleOutputCP(console_page);
}

void utf8_console_output(void) {
    // Without a console (the window program) there is nothing to set.
    if (!GetConsoleWindow() || console_page)
        return;
    console_page = GetConsoleOutputCP();
    if (console_page && console_page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        atexit(put_console_page_back);
}
