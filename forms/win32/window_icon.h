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

} // namespace forms::win32
