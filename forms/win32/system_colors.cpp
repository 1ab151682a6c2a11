/*
 * Maps a Color to Win32 values: system colours are asked of the system, plain ones built from
 * their RGB parts.
 */
#include "forms/win32/system_colors.h"

#include <stdexcept>

namespace forms::win32 {

COLORREF color_ref(Color color) {
    if (color.is_system())
        return GetSysColor(static_cast<int>(color.system_index()));
    const Rgb rgb = color.plain_rgb();
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}

ColorBrush::ColorBrush(Color color) {
    if (color.is_system()) {
        system_ = GetSysColorBrush(static_cast<int>(color.system_index()));
        // The system's brush is not owned, so owned_ stays empty; without one, a solid brush is
        // made and owned.
        if (system_)
            return;
    }
    owned_.reset(CreateSolidBrush(color_ref(color)));
    if (!owned_)
        throw std::runtime_error("cannot create a brush for the label's background");
}

} // namespace forms::win32
