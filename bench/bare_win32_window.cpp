// The floor of a Windows program's start-up: a bare Win32 window of the
// editor's size (times the scale given as the only argument, 1 without it),
// painted in the editor's background colour by GDI, with no library.
#include <windows.h>

#include <stdlib.h>

namespace {

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        HBRUSH navy = CreateSolidBrush(RGB(0, 0, 65));
        FillRect(dc, &ps.rcPaint, navy);
        DeleteObject(navy);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
    int scale = command_line && *command_line ? atoi(command_line) : 1;
    if (scale < 1 || scale > 4)
        return 2;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = L"bare_win32_window";
    if (!RegisterClassW(&wc))
        return 1;
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT r = {0, 0, 408 * scale, 440 * scale};
    AdjustWindowRect(&r, style, FALSE);
    HWND window = CreateWindowW(L"bare_win32_window", L"bare_win32_window", style, CW_USEDEFAULT,
                                CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, NULL, NULL,
                                instance, NULL);
    if (!window)
        return 1;
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
