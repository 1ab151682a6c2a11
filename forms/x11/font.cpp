#include "forms/x11/font.h"

#include "forms/text/plain_script.h"
#include "forms/units.h"
#include "forms/x11/font_config.h"
#include "forms/x11/shaped_text.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

namespace forms::x11 {
namespace {

struct DestroyPattern {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, DestroyPattern>;

// The described face first, then a face with the same metrics, then any
// sans; fontconfig takes the first it has.
constexpr std::array<std::string_view, 3> substitutes{"Liberation Sans", "Arimo", "sans-serif"};

// On a display with a colour map (8-bit PseudoColor) there are no shades to
// blend glyph edges with, and smoothed glyphs come out as solid blocks:
// glyphs are drawn as plain pixels there, drawn by Xlib rather than Render.
bool has_true_colour(::Display* display, int screen) {
    const int visual_class = DefaultVisual(display, screen)->c_class;
    return visual_class == TrueColor || visual_class == DirectColor;
}

Pattern font_pattern(const FontDescription& description, double dpi, ::Display* display,
                     int screen) {
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        throw std::runtime_error("cannot create a font pattern");
    const std::string face(description.face);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    for (std::string_view family : substitutes)
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.data()));
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, twips_to_pixel_size(description.size, dpi));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(description.weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT,
                        description.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (!has_true_colour(display, screen)) {
        FcPatternAddBool(pattern.get(), FC_ANTIALIAS, FcFalse);
        FcPatternAddBool(pattern.get(), XFT_CORE, FcTrue);
        FcPatternAddBool(pattern.get(), XFT_RENDER, FcFalse);
    }
    return pattern;
}

XftFont* open_font(::Display* display, int screen, const FontDescription& description, double dpi) {
    Pattern requested = font_pattern(description, dpi, display, screen);
    // A real face of the described family or of a metric-compatible one;
    // "sans-serif" alone is only a last resort.
    const std::array<std::string_view, 3> wanted{description.face, substitutes[0], substitutes[1]};
    FcPattern* matched = match_font(display, screen, requested.get(), wanted);
    if (!matched)
        throw std::runtime_error("no font matches '" + std::string(description.face) + "'");
    // XftFontOpenPattern takes the matched pattern over when it succeeds.
    XftFont* font = XftFontOpenPattern(display, matched);
    if (!font) {
        FcPatternDestroy(matched);
        throw std::runtime_error("cannot open a font for '" + std::string(description.face) + "'");
    }
    return font;
}

// A face of fixed-size pictures (colour emoji, mostly) is matched at the
// size of its one strike, many times the text's; it is scaled down to the
// height of the text's face instead.
double fit_bitmap_face(FcPattern* matched, XftFont* text_face) {
    FcBool outline = FcTrue;
    double size = 0;
    if (FcPatternGetBool(matched, FC_OUTLINE, 0, &outline) != FcResultMatch || outline ||
        FcPatternGetDouble(matched, FC_PIXEL_SIZE, 0, &size) != FcResultMatch)
        return 1.0;
    const double wanted = text_face->ascent + text_face->descent;
    if (size <= wanted)
        return 1.0;
    FcMatrix scale;
    FcMatrixInit(&scale);
    FcMatrixScale(&scale, wanted / size, wanted / size);
    FcPatternDel(matched, FC_MATRIX);
    FcPatternAddMatrix(matched, FC_MATRIX, &scale);
    return wanted / size;
}

} // namespace

Font::Font(::Display* display, int screen, const FontDescription& description, double dpi)
    : display_(display), screen_(screen), description_(description), dpi_(dpi),
      font_(open_font(display, screen, description, dpi)) {
    ascii_advances_.fill(-1);
}

Font::~Font() {
    fallbacks_.clear();
    XftFontClose(display_, font_);
}

bool Font::draws_plainly_slow(char32_t character) const {
    if (const auto found = plain_.find(character); found != plain_.end())
        return found->second;
    const bool plain = is_plain_character(character) && XftCharExists(display_, font_, character);
    plain_.emplace(character, plain);
    return plain;
}

XftFont* Font::face_for(char32_t character) const {
    if (XftCharExists(display_, font_, character))
        return font_;
    if (const auto found = face_of_.find(character); found != face_of_.end())
        return found->second;
    XftFont* face = nullptr;
    for (const auto& fallback : fallbacks_) {
        if (XftCharExists(display_, fallback.get(), character)) {
            face = fallback.get();
            break;
        }
    }
    if (!face)
        face = open_fallback(character);
    face_of_.emplace(character, face);
    return face;
}

std::optional<std::vector<drawn::TextLine>> Font::shape_lines(std::string_view text, int max_width,
                                                              std::size_t max_lines) const {
    return x11::shape_lines(text, max_width, max_lines, *this);
}

double Font::scale_of(XftFont* face) const {
    const auto found = scales_.find(face);
    return found == scales_.end() ? 1.0 : found->second;
}

XftFont* Font::open_fallback(char32_t character) const {
    Pattern requested = font_pattern(description_, dpi_, display_, screen_);
    FcCharSet* wanted = FcCharSetCreate();
    if (!wanted)
        return font_;
    FcCharSetAddChar(wanted, character);
    FcPatternAddCharSet(requested.get(), FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
    FcPattern* matched = match_fallback(display_, screen_, requested.get(), character);
    if (!matched)
        return font_;
    const double scale = fit_bitmap_face(matched, font_);
    XftFont* opened = XftFontOpenPattern(display_, matched);
    if (!opened) {
        FcPatternDestroy(matched);
        return font_;
    }
    std::unique_ptr<XftFont, CloseFont> owned(opened, CloseFont{display_});
    if (!XftCharExists(display_, opened, character))
        return font_; // nothing has it: the face's own "missing" glyph
    if (scale != 1.0)
        scales_.emplace(opened, scale);
    return fallbacks_.emplace_back(std::move(owned)).get();
}

int Font::advance(char32_t character) const {
    int* cached = nullptr;
    if (character < ascii_advances_.size()) {
        cached = &ascii_advances_[character];
        if (*cached >= 0)
            return *cached;
    } else if (const auto found = other_advances_.find(character); found != other_advances_.end()) {
        return found->second;
    }
    XGlyphInfo extents{};
    const auto glyph = static_cast<FcChar32>(character);
    XftTextExtents32(display_, font_, &glyph, 1, &extents);
    const int width = extents.xOff;
    if (cached)
        *cached = width;
    else
        other_advances_.emplace(character, width);
    return width;
}

} // namespace forms::x11
