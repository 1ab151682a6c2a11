/*
 * Looks up the newer DPI functions by name in user32 and shcore, keeps each pointer in a
 * function-local static from its first call, and falls back to an older call when one is missing
 * or fails. become_dpi_aware tries the awareness levels in turn; every dpi_of_ query ends in
 * dpi_of_monitor, which ends at the screen's LOGPIXELSY.
 */
#include "forms/win32/dpi.h"

#include "forms/win32/handles.h"

namespace forms::win32 {
namespace {

// Win32's DPI functions, declared here as the older SDK headers lack them.
using SetProcessDpiAwarenessContextFn = BOOL(WINAPI*)(HANDLE);
using SetProcessDpiAwarenessFn = HRESULT(WINAPI*)(int);
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);

const HANDLE per_monitor_aware_v2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
constexpr int process_per_monitor_dpi_aware = 2;
constexpr int monitor_effective_dpi = 0;

template <typename Function> Function look_up(HMODULE module, const char* name) {
    if (!module)
        return nullptr;
    // Through a plain function pointer type, as GetProcAddress's own type
    // says nothing of the real one.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

HMODULE user32() {
    // GetModuleHandleW adds no reference, so unlike shcore this module is never freed.
    static const HMODULE module = GetModuleHandleW(L"user32.dll");
    return module;
}

// Loaded once and kept for the life of the process.
HMODULE shcore() {
    // A null handle when the library is absent; look_up then gives null for every name in it.
    static const LibraryHandle module(LoadLibraryW(L"shcore.dll"));
    return module.get();
}

UINT system_dpi() {
    HDC screen = GetDC(nullptr);
    if (!screen)
        return USER_DEFAULT_SCREEN_DPI;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A zero reading, like a missing screen DC, gives USER_DEFAULT_SCREEN_DPI.
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

} // namespace

void become_dpi_aware() {
    // Each call fails harmlessly when the manifest has set the awareness.
    if (auto set_context =
            look_up<SetProcessDpiAwarenessContextFn>(user32(), "SetProcessDpiAwarenessContext")) {
        // Access denied means the awareness is already set, so the older calls are not tried.
        if (set_context(per_monitor_aware_v2) || GetLastError() == ERROR_ACCESS_DENIED)
            return;
    }
    if (auto set_awareness =
            look_up<SetProcessDpiAwarenessFn>(shcore(), "SetProcessDpiAwareness")) {
        if (SUCCEEDED(set_awareness(process_per_monitor_dpi_aware)))
            return;
    }
    SetProcessDPIAware();
}

UINT dpi_of_monitor(HMONITOR monitor) {
    static const auto get_dpi = look_up<GetDpiForMonitorFn>(shcore(), "GetDpiForMonitor");
    UINT x = 0;
    UINT y = 0;
    // Only the vertical density is used; a null monitor or a failed call falls back to the
    // system's.
    if (get_dpi && monitor && SUCCEEDED(get_dpi(monitor, monitor_effective_dpi, &x, &y)) && y > 0)
        return y;
    return system_dpi();
}

UINT dpi_of_primary_monitor() {
    return dpi_of_monitor(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

UINT dpi_of_window(HWND window) {
    static const auto get_dpi = look_up<GetDpiForWindowFn>(user32(), "GetDpiForWindow");
    if (get_dpi) {
        // GetDpiForWindow gives 0 for an invalid window, which then falls to the monitor lookup.
        if (const UINT dpi = get_dpi(window))
            return dpi;
    }
    return dpi_of_monitor(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY));
}

SIZE window_size_for_client(int width, int height, DWORD style, DWORD ex_style, UINT dpi) {
    static const auto adjust =
        look_up<AdjustWindowRectExForDpiFn>(user32(), "AdjustWindowRectExForDpi");
    RECT rect{0, 0, width, height};
    // Without the per-DPI call, or when it fails, the older call, which takes no dpi, sizes the
    // frame.
    if (!adjust || !adjust(&rect, style, FALSE, ex_style, dpi))
        AdjustWindowRectEx(&rect, style, FALSE, ex_style);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

int system_metric(int index, UINT dpi) {
    static const auto get_metric =
        look_up<GetSystemMetricsForDpiFn>(user32(), "GetSystemMetricsForDpi");
    // Without GetSystemMetricsForDpi, dpi is ignored and the system's own metric is returned.
    return get_metric ? get_metric(index, dpi) : GetSystemMetrics(index);
}

} // namespace forms::win32
