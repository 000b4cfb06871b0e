#include "platform/window_placement.h"

#include <allegro.h>
#include <winalleg.h>

#include <wchar.h>

namespace {

const wchar_t EDITOR_TITLE[] = L"Zarvo Avatar Editor";
const wchar_t DOCUMENT_TITLE_END[] = L" - Zarvo Avatar Editor";
// Enough for any desktop: after that many steps the place is taken anyway.
const int MAX_STEPS = 32;

struct TwinSearch {
    HWND self;
    POINT at;
    int found;
};

// The editor's title: the program's name alone, or after a document's.
int is_editor_title(const wchar_t *title) {
    size_t length = wcslen(title), end = wcslen(DOCUMENT_TITLE_END);
    return wcscmp(title, EDITOR_TITLE) == 0 ||
           (length > end && wcscmp(title + length - end, DOCUMENT_TITLE_END) == 0);
}

// Another visible window of the library's class whose title is the
// editor's, with its top-left corner at the place looked at.
BOOL CALLBACK find_twin(HWND window, LPARAM param) {
    TwinSearch *search = (TwinSearch *)param;
    if (window == search->self || !IsWindowVisible(window))
        return TRUE;
    wchar_t own_class[64] = L"", class_name[64] = L"", title[512] = L"";
    GetClassNameW(search->self, own_class, 64);
    GetClassNameW(window, class_name, 64);
    GetWindowTextW(window, title, 512);
    if (wcscmp(own_class, class_name) != 0 || !is_editor_title(title))
        return TRUE;
    RECT r;
    if (GetWindowRect(window, &r) && r.left == search->at.x && r.top == search->at.y) {
        search->found = 1;
        return FALSE;
    }
    return TRUE;
}

} // namespace

void place_window_apart(void) {
    HWND self = win_get_window();
    RECT r, work;
    if (!self || !GetWindowRect(self, &r) || !SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        return;
    // One title bar down and as far right, as Windows cascades.
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME) +
               GetSystemMetrics(SM_CXPADDEDBORDER);
    int moved = 0;
    for (int i = 0; i < MAX_STEPS; i++) {
        TwinSearch search = {self, {r.left, r.top}, 0};
        // The library's headers declare the callback without its parameters.
        EnumWindows(reinterpret_cast<WNDENUMPROC>(reinterpret_cast<void (*)()>(find_twin)),
                    (LPARAM)&search);
        if (!search.found)
            break;
        OffsetRect(&r, step, step);
        // Past the desktop's edge the cascade starts again at its corner.
        if (r.right > work.right || r.bottom > work.bottom)
            OffsetRect(&r, work.left - r.left, work.top - r.top);
        moved = 1;
    }
    if (moved)
        SetWindowPos(self, NULL, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
