// The off-screen picture of a window: everything is painted here and then
// copied to the window in one request, so the user never sees a half-drawn
// frame and an Expose costs one copy.
#pragma once

#include "forms/color.h"
#include "forms/drawn/surface.h"
#include "forms/pixel_rect.h"
#include "forms/x11/connection.h"
#include "forms/x11/font.h"

#include <X11/Xft/Xft.h>

#include <span>
#include <string_view>
#include <vector>

namespace forms::x11 {

class Canvas {
  public:
    Canvas(const Connection& connection, ::Window window, int width, int height);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    void fill(const PixelRect& rect, Rgb color);
    // A one-pixel frame just inside rect, in two colours for 3-D edges.
    void frame(const PixelRect& rect, Rgb top_left, Rgb bottom_right);
    // A dotted one-pixel frame just inside rect, as keyboard focus is shown.
    void dotted_frame(const PixelRect& rect, Rgb color);
    // Draws text with its baseline at (x, baseline), clipped to clip.
    void text(const Font& font, int x, int baseline, std::u32string_view text, Rgb color,
              const PixelRect& clip);
    // Draws glyphs of the faces they name, placed from (x, baseline).
    void glyphs(int x, int baseline, std::span<const drawn::PlacedGlyph> glyphs, Rgb color,
                const PixelRect& clip);
    // Copies the whole picture to the window.
    void present();
    // Paints the part of a window of the given size that lies beyond the
    // picture (a window manager may make the window larger than asked).
    void fill_beyond_picture(int window_width, int window_height, Rgb color);

  private:
    const XftColor& color(Rgb rgb);
    unsigned long pixel(Rgb rgb) { return color(rgb).pixel; }

    const Connection& connection_;
    ::Window window_;
    int width_;
    int height_;
    ::Pixmap pixmap_;
    ::GC gc_;
    XftDraw* draw_;
    struct CachedColor {
        Rgb rgb;
        XftColor xft;
        bool allocated; // false for the black stand-in, which is not ours to free
    };
    std::vector<CachedColor> colors_;
};

// The canvas as the control painter sees it, drawing in one control's font.
class ControlSurface final : public drawn::Surface {
  public:
    ControlSurface(Canvas& canvas, const Font& font) : canvas_(canvas), font_(font) {}

    void fill(const PixelRect& rect, Rgb color) override { canvas_.fill(rect, color); }
    void frame(const PixelRect& rect, Rgb top_left, Rgb bottom_right) override {
        canvas_.frame(rect, top_left, bottom_right);
    }
    void dotted_frame(const PixelRect& rect, Rgb color) override {
        canvas_.dotted_frame(rect, color);
    }
    void text(int x, int baseline, std::u32string_view text, Rgb color,
              const PixelRect& clip) override {
        canvas_.text(font_, x, baseline, text, color, clip);
    }
    void glyphs(int x, int baseline, std::span<const drawn::PlacedGlyph> glyphs, Rgb color,
                const PixelRect& clip) override {
        canvas_.glyphs(x, baseline, glyphs, color, clip);
    }
    const drawn::FontMetrics& font() const override { return font_; }

  private:
    Canvas& canvas_;
    const Font& font_;
};

} // namespace forms::x11
