// A Windows program that copies as other programs do: it puts a file's bytes
// on the clipboard in one format, then ends, the system keeping them.
//   clipboard_put.exe FORMAT FILE
// FORMAT is a registered format's name ("PNG"), or "text" for the file's
// ASCII text as CF_UNICODETEXT. Status 0 when the clipboard took it.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <vector>

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: clipboard_put FORMAT FILE\n");
        return 2;
    }
    FILE *in = fopen(argv[2], "rb");
    if (!in) {
        fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    std::vector<unsigned char> bytes;
    int c;
    while ((c = fgetc(in)) != EOF)
        bytes.push_back((unsigned char)c);
    fclose(in);
    UINT format;
    if (strcmp(argv[1], "text") == 0) {
        format = CF_UNICODETEXT;
        std::vector<unsigned char> wide;
        for (unsigned char b : bytes)
            wide.insert(wide.end(), {b, 0});
        wide.insert(wide.end(), {0, 0});
        bytes.swap(wide);
    } else {
        format = RegisterClipboardFormatA(argv[1]);
    }
    // The clipboard takes data only from a program with a window.
    HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    if (!format || !owner || !OpenClipboard(owner)) {
        fprintf(stderr, "cannot open the clipboard\n");
        return 1;
    }
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    void *to = memory ? GlobalLock(memory) : NULL;
    int put = 0;
    if (to) {
        memcpy(to, bytes.data(), bytes.size());
        GlobalUnlock(memory);
        put = SetClipboardData(format, memory) != NULL;
    }
    CloseClipboard();
    DestroyWindow(owner);
    return put ? 0 : 1;
}
