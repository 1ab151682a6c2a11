// A rectangle in device pixels, as a backend places and paints controls.
#pragma once

namespace forms {

struct PixelRect {
    int x;
    int y;
    int width;
    int height;
    bool contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    PixelRect inset(int by) const { return {x + by, y + by, width - 2 * by, height - 2 * by}; }
    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

} // namespace forms
