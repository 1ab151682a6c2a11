// What the control painter draws on: a picture with one font chosen for the
// control being painted. A backend that draws its own controls gives one.
#pragma once

#include "forms/color.h"
#include "forms/pixel_rect.h"

#include <string_view>

namespace forms::drawn {

class FontMetrics {
  public:
    virtual int ascent() const = 0;
    virtual int line_height() const = 0;
    // The advance in pixels of one character, as the surface draws it.
    virtual int advance(char32_t character) const = 0;

  protected:
    ~FontMetrics() = default;
};

class Surface {
  public:
    virtual void fill(const PixelRect& rect, Rgb color) = 0;
    // A one-pixel frame just inside rect, in two colours for 3-D edges.
    virtual void frame(const PixelRect& rect, Rgb top_left, Rgb bottom_right) = 0;
    // A dotted one-pixel frame just inside rect, as keyboard focus is shown.
    virtual void dotted_frame(const PixelRect& rect, Rgb color) = 0;
    // Draws text in the chosen font with its baseline at (x, baseline),
    // clipped to clip.
    virtual void text(int x, int baseline, std::u32string_view text, Rgb color,
                      const PixelRect& clip) = 0;
    virtual const FontMetrics& font() const = 0;

  protected:
    ~Surface() = default;
};

} // namespace forms::drawn
