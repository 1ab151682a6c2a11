// The images a window's _NET_WM_ICON holds, and the program's icon file
// they must come from.
#pragma once

#include "forms/icon_file.h"

#include <cstdint>
#include <vector>

namespace e2e {

// The bytes of resources/brevon.ico.
std::vector<std::uint8_t> program_icon_file();

// _NET_WM_ICON is a run of images, each its width, its height, then its
// pixels as 32-bit ARGB values; a cut-off image at the end is left out.
std::vector<forms::IconImage> net_wm_icon_images(const std::vector<long>& items);

} // namespace e2e
