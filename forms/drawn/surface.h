// What the control painter draws on: a picture with one font chosen for the
// control being painted. A backend that draws its own controls gives one.
#pragma once

#include "forms/color.h"
#include "forms/drawn/text_line.h"
#include "forms/pixel_rect.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace forms::drawn {

class FontMetrics {
  public:
    virtual int ascent() const = 0;
    virtual int line_height() const = 0;
    // The advance in pixels of one character, as the surface draws it.
    virtual int advance(char32_t character) const = 0;
    // Whether the font draws `character` as it stands, one after another,
    // with no shaping, reordering or other face: then text made only of
    // such characters is laid out with `advance`.
    virtual bool draws_plainly(char32_t) const { return true; }
    // Lays out text that needs more, in at most max_lines lines no wider
    // than max_width, the last one ending with "…" when the text goes on;
    // nothing when the backend cannot.
    virtual std::optional<std::vector<TextLine>>
    shape_lines(std::string_view /*text*/, int /*max_width*/, std::size_t /*max_lines*/) const {
        return std::nullopt;
    }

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
    // Draws glyphs that the font's shape_lines placed, from (x, baseline).
    // Only a backend that shapes gives such glyphs, so only it draws them.
    virtual void glyphs(int /*x*/, int /*baseline*/, std::span<const PlacedGlyph> /*glyphs*/,
                        Rgb /*color*/, const PixelRect& /*clip*/) {}
    virtual const FontMetrics& font() const = 0;

  protected:
    ~Surface() = default;
};

} // namespace forms::drawn
