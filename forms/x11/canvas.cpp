/*
 * Paints into an off-screen pixmap of the window's depth through one GC and one XftDraw, then
 * copies it to the window with present. Colours are allocated on first use and kept until the
 * canvas goes. Text and glyph calls set their clip and clear it again when done.
 */
#include "forms/x11/canvas.h"

#include <stdexcept>

namespace forms::x11 {

Canvas::Canvas(const Connection& connection, ::Window window, int width, int height)
    : connection_(connection), window_(window), width_(width), height_(height),
      pixmap_(XCreatePixmap(connection.display(), window, static_cast<unsigned>(width),
                            static_cast<unsigned>(height),
                            static_cast<unsigned>(connection.depth()))),
      gc_(XCreateGC(connection.display(), pixmap_, 0, nullptr)),
      draw_(XftDrawCreate(connection.display(), pixmap_, connection.visual(),
                          connection.colormap())) {
    // Members are set up in declaration order, pixmap first, so whatever was made is freed here; a
    // constructor that throws never reaches the destructor.
    if (!gc_ || !draw_) {
        if (draw_)
            XftDrawDestroy(draw_);
        if (gc_)
            XFreeGC(connection.display(), gc_);
        XFreePixmap(connection.display(), pixmap_);
        throw std::runtime_error("cannot create the window's drawing surface");
    }
}

Canvas::~Canvas() {
    ::Display* display = connection_.display();
    for (CachedColor& color : colors_) {
        if (color.allocated)
            XftColorFree(display, connection_.visual(), connection_.colormap(), &color.xft);
    }
    // The Xft draw and the GC were made on the pixmap, so they go before it.
    XftDrawDestroy(draw_);
    XFreeGC(display, gc_);
    XFreePixmap(display, pixmap_);
}

const XftColor& Canvas::color(Rgb rgb) {
    // A linear search over every distinct Rgb met so far; the vector only grows.
    for (const CachedColor& known : colors_) {
        if (known.rgb == rgb)
            return known.xft;
    }
    // Multiplying by 0x101 repeats the channel in both bytes: 0x80 becomes 0x8080 and 0xFF becomes
    // 0xFFFF. Alpha is fully opaque.
    XRenderColor value{static_cast<unsigned short>(rgb.red() * 0x101),
                       static_cast<unsigned short>(rgb.green() * 0x101),
                       static_cast<unsigned short>(rgb.blue() * 0x101), 0xFFFF};
    CachedColor added{rgb, {}, true};
    if (!XftColorAllocValue(connection_.display(), connection_.visual(), connection_.colormap(),
                            &value, &added.xft)) {
        // A full colormap on an old display: black still reads.
        added.xft.pixel = BlackPixel(connection_.display(), connection_.screen());
        added.xft.color = XRenderColor{0, 0, 0, 0xFFFF};
        added.allocated = false;
    }
    // The black fallback is cached too, so a failed allocation is not retried for the same colour.
    return colors_.emplace_back(added).xft;
}

void Canvas::fill(const PixelRect& rect, Rgb rgb) {
    // A zero or negative size would wrap to a huge unsigned width in the casts below.
    if (rect.width <= 0 || rect.height <= 0)
        return;
    XSetForeground(connection_.display(), gc_, pixel(rgb));
    XFillRectangle(connection_.display(), pixmap_, gc_, rect.x, rect.y,
                   static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height));
}

void Canvas::frame(const PixelRect& rect, Rgb top_left, Rgb bottom_right) {
    if (rect.width <= 0 || rect.height <= 0)
        return;
    fill({rect.x, rect.y, rect.width, 1}, top_left);
    fill({rect.x, rect.y, 1, rect.height}, top_left);
    // Bottom and right come last, so the top-right and bottom-left corners take bottom_right: for
    // {0, 0, 10, 5}, pixel (9, 0) is painted by the top edge and then by the right one.
    fill({rect.x, rect.y + rect.height - 1, rect.width, 1}, bottom_right);
    fill({rect.x + rect.width - 1, rect.y, 1, rect.height}, bottom_right);
}

void Canvas::dotted_frame(const PixelRect& rect, Rgb rgb) {
    ::Display* display = connection_.display();
    XSetForeground(display, gc_, pixel(rgb));
    // Every other pixel along the edges, counted from the top-left corner.
    std::vector<XPoint> dots;
    const auto add = [&](int x, int y) {
        // Every point lies at or right of and below the corner, so the sum is never negative. The
        // corner itself is drawn, and at (2, 3) the dot at (3, 3) is skipped while (4, 3) is
        // drawn.
        if ((x + y - rect.x - rect.y) % 2 == 0)
            dots.push_back({static_cast<short>(x), static_cast<short>(y)});
    };
    const int right = rect.x + rect.width - 1;
    const int bottom = rect.y + rect.height - 1;
    for (int x = rect.x; x <= right; ++x) {
        add(x, rect.y);
        add(x, bottom);
    }
    for (int y = rect.y + 1; y < bottom; ++y) {
        add(rect.x, y);
        add(right, y);
    }
    XDrawPoints(display, pixmap_, gc_, dots.data(), static_cast<int>(dots.size()), CoordModeOrigin);
}

void Canvas::text(const Font& font, int x, int baseline, std::u32string_view text, Rgb rgb,
                  const PixelRect& clip) {
    if (text.empty())
        return;
    XRectangle area{static_cast<short>(clip.x), static_cast<short>(clip.y),
                    static_cast<unsigned short>(clip.width),
                    static_cast<unsigned short>(clip.height)};
    // The clip lasts for this one string and is cleared afterwards, so it does not carry over to
    // later calls.
    XftDrawSetClipRectangles(draw_, 0, 0, &area, 1);
    // The code points go to Xft unchanged, which holds only while both types have the same width.
    static_assert(sizeof(FcChar32) == sizeof(char32_t));
    XftDrawString32(draw_, &color(rgb), font.xft(), x, baseline,
                    reinterpret_cast<const FcChar32*>(text.data()), static_cast<int>(text.size()));
    XftDrawSetClip(draw_, nullptr);
}

void Canvas::glyphs(int x, int baseline, std::span<const drawn::PlacedGlyph> glyphs, Rgb rgb,
                    const PixelRect& clip) {
    std::vector<XftGlyphFontSpec> placed;
    placed.reserve(glyphs.size());
    for (const drawn::PlacedGlyph& glyph : glyphs) {
        // The faces are the fonts' own XftFonts, handed through as opaque.
        auto* face = static_cast<XftFont*>(const_cast<void*>(glyph.face));
        placed.push_back({face, glyph.index, static_cast<short>(x + glyph.x),
                          static_cast<short>(baseline + glyph.y)});
    }
    XRectangle area{static_cast<short>(clip.x), static_cast<short>(clip.y),
                    static_cast<unsigned short>(clip.width),
                    static_cast<unsigned short>(clip.height)};
    XftDrawSetClipRectangles(draw_, 0, 0, &area, 1);
    XftDrawGlyphFontSpec(draw_, &color(rgb), placed.data(), static_cast<int>(placed.size()));
    XftDrawSetClip(draw_, nullptr);
}

void Canvas::present() {
    XCopyArea(connection_.display(), pixmap_, window_, gc_, 0, 0, static_cast<unsigned>(width_),
              static_cast<unsigned>(height_), 0, 0);
}

void Canvas::fill_beyond_picture(int window_width, int window_height, Rgb rgb) {
    ::Display* display = connection_.display();
    XSetForeground(display, gc_, pixel(rgb));
    // These strips are painted on the window itself, since present never reaches beyond the
    // picture.
    if (window_width > width_) {
        XFillRectangle(display, window_, gc_, width_, 0,
                       static_cast<unsigned>(window_width - width_),
                       static_cast<unsigned>(window_height));
    }
    if (window_height > height_) {
        // The right strip already spans the whole window height, so this one stops at the
        // picture's width. A 200×100 picture in a 250×120 window gets x 200–249 over 120 rows,
        // then y 100–119 over 200 columns.
        XFillRectangle(display, window_, gc_, 0, height_, static_cast<unsigned>(width_),
                       static_cast<unsigned>(window_height - height_));
    }
}

} // namespace forms::x11
