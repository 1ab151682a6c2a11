// The area a window starts in: the primary monitor, or the whole screen
// where monitors are not known.
#pragma once

#include "forms/pixel_rect.h"
#include "forms/x11/connection.h"

namespace forms::x11 {

PixelRect primary_monitor_area(const Connection& connection);

} // namespace forms::x11
