// The Win32 floor: the least a Windows program can do to show a window of
// the message window's size, painted, and end on Enter. No controls, no
// resources; the benchmark runs it under Wine beside Brevon.exe. Started
// with any argument it also draws one line of text in Arial, as the X11
// floor floor_xft does: what the system's fonts cost a program that shows
// text at all.
#include <windows.h>

namespace {

constexpr int client_width = 361;
constexpr int client_height = 94;
HFONT text_font = nullptr;

LRESULT CALLBACK floor_window(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        if (text_font != nullptr) {
            RECT line{0, 0, client_width, client_height / 2};
            SelectObject(dc, text_font);
            SetBkMode(dc, TRANSPARENT);
            DrawTextW(dc, L"Backup finished", -1, &line, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_KEYDOWN:
        if (wparam == VK_RETURN) {
            PostQuitMessage(0);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int show) {
    if (arguments != nullptr && arguments[0] != L'\0') {
        text_font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH, L"Arial");
    }
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = floor_window;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    window_class.lpszClassName = L"BrevonFloor";
    if (RegisterClassW(&window_class) == 0) {
        return 1;
    }
    const DWORD style = WS_CAPTION | WS_SYSMENU;
    RECT frame{0, 0, client_width, client_height};
    AdjustWindowRect(&frame, style, FALSE);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    HWND window =
        CreateWindowW(L"BrevonFloor", L"", style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                      (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr, nullptr,
                      instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
