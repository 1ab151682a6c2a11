// The window's icons, made from the icon file the description carries, so
// the title bar and the task switcher show the same images as the program
// file: the image the system picks for each size.
#pragma once

#include "forms/win32/handles.h"

#include <cstdint>
#include <span>

namespace forms::win32 {

// The icon of `size` × `size` pixels the system would pick from the file;
// nothing when the file holds no usable image.
IconHandle icon_from_file(std::span<const std::uint8_t> file, int size);

// A window's two icons: the large one (task switcher) and the small one
// (title bar, task bar), at the sizes the system uses for `dpi`.
struct WindowIcons {
    IconHandle big;
    IconHandle small;
};
WindowIcons window_icons(std::span<const std::uint8_t> file, UINT dpi);

} // namespace forms::win32
