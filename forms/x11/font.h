// A font opened for a description at the display's density, with the glyph
// advances that both layout and drawing use.
#pragma once

#include "forms/description.h"
#include "forms/drawn/surface.h"

#include <X11/Xft/Xft.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace forms::x11 {

class Font final : public drawn::FontMetrics {
  public:
    // Opens the described face when fontconfig has it, else a metric-
    // compatible substitute, else any sans face. Throws when no font at all
    // can be opened.
    Font(::Display* display, int screen, const FontDescription& description, double dpi);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    XftFont* xft() const { return font_; }
    int ascent() const override { return font_->ascent; }
    int line_height() const override { return font_->ascent + font_->descent; }
    // The advance in pixels of one character, as XftDrawString32 places it.
    int advance(char32_t character) const override;
    bool draws_plainly(char32_t character) const override {
        return character < 0x80 || draws_plainly_slow(character);
    }
    std::optional<std::vector<drawn::TextLine>> shape_lines(std::string_view text, int max_width,
                                                            std::size_t max_lines) const override;

    // The face that draws `character`: this one when it has it, else the
    // face fontconfig ranks best for it at the same size and weight. Faces
    // found that way are opened once and kept; a character no face has is
    // drawn with this one.
    XftFont* face_for(char32_t character) const;
    // How much a face of fixed-size pictures is scaled down to the text's
    // height when drawn (its shaped positions are at its own size); 1 for
    // every other face.
    double scale_of(XftFont* face) const;
    ::Display* display() const { return display_; }

  private:
    bool draws_plainly_slow(char32_t character) const;
    XftFont* open_fallback(char32_t character) const;

    struct CloseFont {
        ::Display* display;
        void operator()(XftFont* font) const { XftFontClose(display, font); }
    };

    ::Display* display_;
    int screen_;
    const FontDescription& description_;
    double dpi_;
    XftFont* font_;
    mutable std::vector<std::unique_ptr<XftFont, CloseFont>> fallbacks_;
    mutable std::unordered_map<char32_t, XftFont*> face_of_;
    mutable std::unordered_map<char32_t, bool> plain_;
    mutable std::unordered_map<XftFont*, double> scales_;
    // Printable ASCII is looked up often enough to keep in an array.
    mutable std::array<int, 128> ascii_advances_;
    mutable std::unordered_map<char32_t, int> other_advances_;
};

} // namespace forms::x11
