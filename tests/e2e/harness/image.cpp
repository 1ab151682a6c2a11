/*
 * Reads a window's pixels from an X server into an Image of Rgb values and measures them over
 * rectangles with pixel tests. grab turns each pixel value into Rgb: by channel masks on TrueColor
 * and DirectColor visuals, and by asking the colormap otherwise. grab_steady repeats grab until
 * two grabs in a row are equal and show the required ink. count, bounding_box, row_bands and crop
 * clip their area to the image first, so areas partly or wholly outside are allowed. frame_pixels
 * instead skips outside points one by one.
 */
#include "image.h"

#include "limits.h"
#include "x_connection.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <iomanip>
#include <map>
#include <memory>
#include <thread>

namespace e2e {
namespace {

struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// Scales one colour channel out of a pixel value to 0..255.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
    // A visual without this channel gives 0 rather than dividing by zero.
    if (mask == 0) {
        return 0;
    }
    // Example: a 5-bit red mask 0xF800 gives shift 11 and max 31. Red bits of 16 scale to
    // 16*255/31 = 131. With an 8-bit mask the value is kept as it is.
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

Rect clip(const Rect& area, const Image& image) {
    const int x0 = std::max(area.x, 0);
    const int y0 = std::max(area.y, 0);
    const int x1 = std::min(area.right(), image.width());
    const int y1 = std::min(area.bottom(), image.height());
    // Widths and heights are clamped at 0, so an area wholly outside the image gives an empty rect
    // and the loops over it do nothing.
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

} // namespace

std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
    // The flags are saved and restored so that hex and uppercase do not leak into later output.
    // int{} makes the uint8_t print as a number, not a character.
    const auto flags = out.flags();
    out << '#' << std::hex << std::uppercase << std::setfill('0') << std::setw(2) << int{colour.r}
        << std::setw(2) << int{colour.g} << std::setw(2) << int{colour.b};
    out.flags(flags);
    return out;
}

PixelTest is_colour(Rgb colour) {
    return [colour](Rgb pixel) { return pixel == colour; };
}

PixelTest is_not_colour(Rgb colour) {
    return [colour](Rgb pixel) { return pixel != colour; };
}

PixelTest is_dark() {
    return [](Rgb pixel) { return pixel.luminance() < 128; };
}

Image Image::crop(const Rect& area) const {
    // Because of the clip, the part can be smaller than asked for, or empty.
    const Rect inside = clip(area, *this);
    Image part(inside.width, inside.height);
    for (int y = 0; y < inside.height; ++y) {
        for (int x = 0; x < inside.width; ++x) {
            part.set(x, y, at(inside.x + x, inside.y + y));
        }
    }
    return part;
}

std::optional<Image> grab(Display* display, Window window) {
    ErrorTrap trap(display);
    XWindowAttributes attributes{};
    // A failed call, or an X error caught by the trap, gives nothing instead of an image.
    if (XGetWindowAttributes(display, window, &attributes) == 0 || trap.caught()) {
        return std::nullopt;
    }
    return grab(display, window, {0, 0, attributes.width, attributes.height});
}

std::optional<Image> grab(Display* display, Window window, const Rect& area) {
    ErrorTrap trap(display);
    XWindowAttributes attributes{};
    // Only a viewable window is read. Xlib's XGetImage fails on an unmapped one.
    if (XGetWindowAttributes(display, window, &attributes) == 0 || trap.caught() ||
        attributes.map_state != IsViewable) {
        return std::nullopt;
    }
    // The deleter frees the XImage on every return path.
    std::unique_ptr<XImage, ImageDeleter> raw(
        XGetImage(display, window, area.x, area.y, static_cast<unsigned>(area.width),
                  static_cast<unsigned>(area.height), AllPlanes, ZPixmap));
    if (trap.caught() || !raw) {
        return std::nullopt;
    }
    const Visual* visual = attributes.visual;
    // A display with a colour map (8 bits, PseudoColor) says what colour
    // each pixel value stands for; a true-colour one holds it in the bits.
    const bool mapped = visual->c_class != TrueColor && visual->c_class != DirectColor;
    // Caches each pixel value so that a colormapped window costs one XQueryColor round trip per
    // distinct value, not per pixel.
    std::map<unsigned long, Rgb> colour_of;
    const auto colour = [&](unsigned long pixel) -> Rgb {
        if (!mapped)
            return {channel(pixel, visual->red_mask), channel(pixel, visual->green_mask),
                    channel(pixel, visual->blue_mask)};
        if (const auto known = colour_of.find(pixel); known != colour_of.end())
            return known->second;
        XColor entry{};
        entry.pixel = pixel;
        XQueryColor(display, attributes.colormap, &entry);
        // XColor channels are 16-bit; keeping the high byte maps 0xFFFF to 255 and 0x8000 to 128.
        const Rgb rgb{static_cast<std::uint8_t>(entry.red >> 8),
                      static_cast<std::uint8_t>(entry.green >> 8),
                      static_cast<std::uint8_t>(entry.blue >> 8)};
        return colour_of.emplace(pixel, rgb).first->second;
    };
    Image image(area.width, area.height);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.set(x, y, colour(XGetPixel(raw.get(), x, y)));
    }
    return image;
}

std::optional<Image> grab_steady(Display* display, Window window, const PixelTest& needed_ink,
                                 std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::optional<Image> previous;
    for (;;) {
        // The deadline is checked only after a grab, so even a zero limit grabs once.
        auto current = grab(display, window);
        // Needs two equal grabs in a row that both show ink. A failed grab becomes previous, so
        // two more good grabs are needed after it. Example: grab 1 has ink but no previous; grab
        // 2, 40 ms later, is equal and is returned.
        if (current && count(*current, current->bounds(), needed_ink) > 0 && previous &&
            *previous == *current) {
            return current;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        previous = std::move(current);
        std::this_thread::sleep_for(poll_interval * 2);
    }
}

int count(const Image& image, const Rect& area, const PixelTest& test) {
    const Rect inside = clip(area, image);
    int matches = 0;
    for (int y = inside.y; y < inside.bottom(); ++y) {
        for (int x = inside.x; x < inside.right(); ++x) {
            matches += test(image.at(x, y)) ? 1 : 0;
        }
    }
    return matches;
}

std::optional<Rect> bounding_box(const Image& image, const Rect& area, const PixelTest& test) {
    const Rect inside = clip(area, image);
    // Minimums start at the far edges and maximums at -1, so the first match sets all four.
    int x0 = inside.right();
    int y0 = inside.bottom();
    int x1 = -1;
    int y1 = -1;
    for (int y = inside.y; y < inside.bottom(); ++y) {
        for (int x = inside.x; x < inside.right(); ++x) {
            if (test(image.at(x, y))) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    // x1 still at -1 means no pixel matched.
    if (x1 < 0) {
        return std::nullopt;
    }
    // Example: matches at (3,4) and (6,5) give {3,4,4,2}, because both edges are inclusive.
    return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::vector<Rgb> frame_pixels(const Image& image, const Rect& area) {
    std::vector<Rgb> pixels;
    const Rect all = image.bounds();
    auto add = [&](int x, int y) {
        if (all.contains(x, y)) {
            pixels.push_back(image.at(x, y));
        }
    };
    // The top and bottom rows cover the full width. The side loops leave out those rows, so each
    // corner is taken once, provided the area is at least two rows high.
    for (int x = area.x; x < area.right(); ++x) {
        add(x, area.y);
        add(x, area.bottom() - 1);
    }
    for (int y = area.y + 1; y < area.bottom() - 1; ++y) {
        add(area.x, y);
        add(area.right() - 1, y);
    }
    return pixels;
}

// Each band is (first row, row count) of consecutive rows holding any matching pixel. Rows 3, 4, 5
// and 9 give (3,3) and (9,1).
std::vector<std::pair<int, int>> row_bands(const Image& image, const Rect& area,
                                           const PixelTest& test) {
    std::vector<std::pair<int, int>> bands;
    const Rect inside = clip(area, image);
    for (int y = inside.y; y < inside.bottom(); ++y) {
        const bool inked = count(image, {inside.x, y, inside.width, 1}, test) > 0;
        if (!inked) {
            continue;
        }
        // A row directly after the last band extends it; a gap starts a new band.
        if (!bands.empty() && bands.back().first + bands.back().second == y) {
            ++bands.back().second;
        } else {
            bands.emplace_back(y, 1);
        }
    }
    return bands;
}

} // namespace e2e
