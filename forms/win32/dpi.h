// Per-monitor DPI. The newer system calls are looked up when first needed,
// since older systems lack them; each has a fallback that gives the
// system-wide density instead.
#pragma once

#include <windows.h>

namespace forms::win32 {

// Asks for per-monitor (v2) awareness at run time where the program's
// manifest has not already settled it: per-monitor v2, else per-monitor,
// else system-wide awareness.
void become_dpi_aware();

UINT dpi_of_monitor(HMONITOR monitor);
UINT dpi_of_primary_monitor();
UINT dpi_of_window(HWND window);

// The whole window rectangle, frame included, for a client area of
// width × height at the given density.
SIZE window_size_for_client(int width, int height, DWORD style, DWORD ex_style, UINT dpi);

// A system metric (icon sizes) at the given density.
int system_metric(int index, UINT dpi);

} // namespace forms::win32
