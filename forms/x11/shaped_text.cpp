#include "forms/x11/shaped_text.h"

#include "forms/text/bidi_order.h"
#include "forms/text/ellipsis.h"
#include "forms/text/unit_lines.h"
#include "forms/text/utf8.h"
#include "forms/x11/shaping_library.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

namespace forms::x11 {
namespace {

// Positions are kept in 1/64 pixel, as FreeType and HarfBuzz give them.
constexpr long long subpixels = 64;
// The most units one line holds (as in layout_lines).
constexpr std::size_t max_line_units = 4096;
constexpr char32_t ellipsis = U'\u2026';

int to_pixels(long long position) {
    const long long pixels = position >= 0 ? (position + subpixels / 2) / subpixels
                                           : -((-position + subpixels / 2) / subpixels);
    return static_cast<int>(std::clamp<long long>(pixels, SHRT_MIN, SHRT_MAX));
}

struct Glyph {
    XftFont* font;
    unsigned index;
    long long advance;
    long long x_offset;
    long long y_offset;
};

// What shaping made of some characters that stay together.
struct Cluster {
    std::size_t first_glyph;
    std::size_t glyph_count;
    std::uint8_t level;
};

// Characters that go with the one before them, so they take its face when
// it has them: marks, joiners, variation selectors and emoji modifiers.
bool attaches(const ShapingLibrary& hb, hb_unicode_funcs_t* unicode, char32_t c, char32_t before) {
    if (before == U'\u200D' || c == U'\u200D' || c == U'\u200C')
        return true;
    if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
        (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF))
        return true;
    switch (hb.hb_unicode_general_category(unicode, c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return true;
    default:
        return false;
    }
}

bool is_shared_script(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
           script == HB_SCRIPT_UNKNOWN;
}

struct BufferDeleter {
    const ShapingLibrary* hb;
    void operator()(hb_buffer_t* buffer) const { hb->hb_buffer_destroy(buffer); }
};

class FaceLock {
  public:
    explicit FaceLock(XftFont* font) : font_(font), face_(XftLockFace(font)) {}
    FaceLock(const FaceLock&) = delete;
    FaceLock& operator=(const FaceLock&) = delete;
    ~FaceLock() {
        if (face_)
            XftUnlockFace(font_);
    }
    FT_Face face() const { return face_; }

  private:
    XftFont* font_;
    FT_Face face_;
};

// One paragraph, shaped: its clusters in logical order with their glyphs.
class ShapedParagraph {
  public:
    ShapedParagraph(const ShapingLibrary& hb, const std::u32string& text, const Font& font)
        : hb_(hb), font_(font) {
        if (text.empty())
            return;
        resolve_levels(text);
        const std::vector<XftFont*> faces = choose_faces(text);
        const std::vector<hb_script_t> scripts = resolve_scripts(text);
        std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb.hb_buffer_create(),
                                                           BufferDeleter{&hb});
        std::size_t start = 0;
        for (std::size_t i = 1; i <= text.size(); ++i) {
            if (i < text.size() && faces[i] == faces[start] && levels_[i] == levels_[start] &&
                scripts[i] == scripts[start])
                continue;
            shape_run(buffer.get(), text, start, i - start, faces[start], scripts[start]);
            start = i;
        }
        std::sort(order_.begin(), order_.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [first_char, cluster] : order_) {
            clusters_.push_back(cluster);
            long long advance = 0;
            for (std::size_t g = 0; g < cluster.glyph_count; ++g)
                advance += glyphs_[cluster.first_glyph + g].advance;
            units_.push_back({advance, text[first_char] == U' '});
        }
    }

    const std::vector<TextUnit>& units() const { return units_; }

    // The units [begin, end) placed in visual order, with "…" after the
    // ones that fit with it when `ellipsis_within` is set.
    drawn::TextLine place(std::size_t begin, std::size_t end,
                          std::optional<long long> ellipsis_within) const {
        std::vector<std::uint8_t> levels;
        std::size_t trailing_blanks = 0;
        std::vector<const Cluster*> shown;
        std::optional<Glyph> ellipsis_glyph;
        if (ellipsis_within) {
            ellipsis_glyph = glyph_of(ellipsis);
            end = begin + units_before_ellipsis(std::span(units_).subspan(begin, end - begin),
                                                *ellipsis_within, ellipsis_glyph->advance);
        }
        for (std::size_t i = begin; i < end; ++i) {
            shown.push_back(&clusters_[i]);
            levels.push_back(clusters_[i].level);
            trailing_blanks = units_[i].blank ? trailing_blanks + 1 : 0;
        }
        if (ellipsis_glyph) {
            shown.push_back(nullptr);
            levels.push_back(paragraph_level_);
            trailing_blanks = 0;
        }
        drawn::TextLine line;
        long long pen = 0;
        const auto draw = [&](const Glyph& glyph) {
            line.glyphs.push_back({glyph.font, glyph.index, to_pixels(pen + glyph.x_offset),
                                   to_pixels(-glyph.y_offset)});
            pen += glyph.advance;
        };
        for (std::size_t i : visual_order(levels, trailing_blanks, paragraph_level_)) {
            if (!shown[i]) {
                draw(*ellipsis_glyph);
                continue;
            }
            for (std::size_t g = 0; g < shown[i]->glyph_count; ++g)
                draw(glyphs_[shown[i]->first_glyph + g]);
        }
        line.width = to_pixels(pen);
        return line;
    }

  private:
    // Bidi levels by the Unicode bidi algorithm, the paragraph's direction
    // from its first strong character (left to right when it has none).
    void resolve_levels(const std::u32string& text) {
        const auto length = static_cast<FriBidiStrIndex>(text.size());
        const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
        std::vector<FriBidiCharType> types(text.size());
        std::vector<FriBidiBracketType> brackets(text.size());
        levels_.assign(text.size(), 0);
        hb_.fribidi_get_bidi_types(chars, length, types.data());
        hb_.fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
        FriBidiParType direction = FRIBIDI_PAR_ON;
        std::vector<FriBidiLevel> levels(text.size());
        if (hb_.fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length,
                                                    &direction, levels.data()) == 0)
            return; // out of memory: left to right
        paragraph_level_ = FRIBIDI_IS_RTL(direction) ? 1 : 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            levels_[i] = static_cast<std::uint8_t>(levels[i]);
    }

    std::vector<XftFont*> choose_faces(const std::u32string& text) const {
        hb_unicode_funcs_t* unicode = hb_.hb_unicode_funcs_get_default();
        std::vector<XftFont*> faces(text.size());
        // The letter and the marks before, composed as far as Unicode
        // composes them: a face that lacks a mark may still have the
        // letter that carries it, which shaping then picks.
        hb_codepoint_t composed = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char32_t c = text[i];
            const bool attached = i > 0 && attaches(hb_, unicode, c, text[i - 1]);
            const bool follows =
                i > 0 && (attached || is_shared_script(hb_.hb_unicode_script(unicode, c)));
            hb_codepoint_t with_mark = 0;
            if (follows && XftCharExists(font_.display(), faces[i - 1], c)) {
                faces[i] = faces[i - 1];
                composed = attached ? composed : c;
            } else if (attached && hb_.hb_unicode_compose(unicode, composed, c, &with_mark) &&
                       XftCharExists(font_.display(), faces[i - 1], with_mark)) {
                faces[i] = faces[i - 1];
                composed = with_mark;
            } else {
                faces[i] = font_.face_for(c);
                composed = c;
            }
        }
        return faces;
    }

    // Punctuation, digits and marks belong to the script around them.
    std::vector<hb_script_t> resolve_scripts(const std::u32string& text) const {
        hb_unicode_funcs_t* unicode = hb_.hb_unicode_funcs_get_default();
        std::vector<hb_script_t> scripts(text.size(), HB_SCRIPT_COMMON);
        hb_script_t current = HB_SCRIPT_COMMON;
        std::size_t pending = 0; // shared characters before the first real script
        for (std::size_t i = 0; i < text.size(); ++i) {
            const hb_script_t script = hb_.hb_unicode_script(unicode, text[i]);
            if (!is_shared_script(script)) {
                if (is_shared_script(current))
                    std::fill(scripts.begin() + static_cast<std::ptrdiff_t>(pending),
                              scripts.begin() + static_cast<std::ptrdiff_t>(i), script);
                current = script;
            } else if (is_shared_script(current)) {
                continue;
            }
            scripts[i] = current;
        }
        return scripts;
    }

    void shape_run(hb_buffer_t* buffer, const std::u32string& text, std::size_t start,
                   std::size_t length, XftFont* face, hb_script_t script) {
        hb_.hb_buffer_clear_contents(buffer);
        // The whole paragraph is given as context, so letters join across
        // a change of face.
        hb_.hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                                static_cast<int>(text.size()), static_cast<unsigned>(start),
                                static_cast<int>(length));
        const bool rtl = levels_[start] % 2 == 1;
        hb_.hb_buffer_set_direction(buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_.hb_buffer_set_script(buffer, script);
        hb_.hb_buffer_set_language(buffer, hb_.hb_language_get_default());
        {
            FaceLock lock(face);
            if (!lock.face())
                return;
            hb_font_t* shaper = hb_.hb_ft_font_create_referenced(lock.face());
            hb_.hb_shape(shaper, buffer, nullptr, 0);
            take_glyphs(buffer, shaper, face);
            hb_.hb_font_destroy(shaper);
        }
    }

    // Takes the shaped glyphs over in logical order of their clusters. Each
    // glyph advances as Xft draws it on its own, plus what shaping changed
    // (kerning, for one), so shaped text lines up as plain text does.
    void take_glyphs(hb_buffer_t* buffer, hb_font_t* shaper, XftFont* face) {
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_.hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_.hb_buffer_get_glyph_positions(buffer, &count);
        const double scale = font_.scale_of(face);
        const auto scaled = [scale](hb_position_t position) {
            return std::llround(position * scale);
        };
        // Glyphs come in visual order; those of one cluster stay together
        // and keep their order, the clusters go to logical order.
        for (unsigned g = 0; g < count;) {
            const std::size_t first_glyph = glyphs_.size();
            const unsigned cluster = infos[g].cluster;
            for (; g < count && infos[g].cluster == cluster; ++g) {
                const hb_codepoint_t index = infos[g].codepoint;
                const auto glyph = static_cast<FT_UInt>(index);
                XGlyphInfo drawn{};
                XftGlyphExtents(font_.display(), face, &glyph, 1, &drawn);
                const hb_position_t change =
                    positions[g].x_advance - hb_.hb_font_get_glyph_h_advance(shaper, index);
                // A mark that shaping sets on its letter takes no room.
                const long long advance =
                    positions[g].x_advance == 0 ? 0 : drawn.xOff * subpixels + scaled(change);
                glyphs_.push_back({face, index, advance, scaled(positions[g].x_offset),
                                   scaled(positions[g].y_offset)});
            }
            order_.push_back(
                {cluster, Cluster{first_glyph, glyphs_.size() - first_glyph, levels_[cluster]}});
        }
    }

    Glyph glyph_of(char32_t c) const {
        XftFont* face = font_.face_for(c);
        const FT_UInt index = XftCharIndex(font_.display(), face, c);
        XGlyphInfo extents{};
        XftGlyphExtents(font_.display(), face, &index, 1, &extents);
        return {face, index, extents.xOff * subpixels, 0, 0};
    }

    const ShapingLibrary& hb_;
    const Font& font_;
    std::vector<std::uint8_t> levels_;
    std::uint8_t paragraph_level_ = 0;
    std::vector<Glyph> glyphs_;
    std::vector<std::pair<std::size_t, Cluster>> order_;
    std::vector<Cluster> clusters_;
    std::vector<TextUnit> units_;
};

// The next paragraph of `text` from `pos`, tabs as spaces, at most `limit`
// characters; moves `pos` past its line end. Sets `cut` when the limit
// stopped it.
std::u32string next_paragraph(std::string_view text, std::size_t& pos, std::size_t limit,
                              bool& cut) {
    std::u32string paragraph;
    while (pos < text.size()) {
        if (paragraph.size() == limit) {
            cut = true;
            break;
        }
        const char32_t c = decode_next(text, pos);
        if (c == U'\n' || c == U'\r') {
            if (c == U'\r' && pos < text.size() && text[pos] == '\n')
                ++pos;
            break;
        }
        paragraph.push_back(c == U'\t' ? U' ' : c);
    }
    return paragraph;
}

struct PlannedLine {
    std::size_t paragraph;
    UnitLine units;
};

} // namespace

std::optional<std::vector<drawn::TextLine>> shape_lines(std::string_view text, int max_width,
                                                        std::size_t max_lines, const Font& font) {
    const ShapingLibrary* library = shaping_library();
    if (!library)
        return std::nullopt;
    // One line more than is shown tells whether the text goes on.
    const std::size_t wanted = max_lines + 1;
    const long long width = static_cast<long long>(max_width) * subpixels;
    std::vector<std::unique_ptr<ShapedParagraph>> paragraphs;
    std::vector<PlannedLine> planned;
    bool cut = false;
    std::size_t pos = 0;
    while (pos < text.size() && planned.size() < wanted && !cut) {
        const std::size_t limit = (wanted - planned.size()) * max_line_units;
        const std::u32string paragraph = next_paragraph(text, pos, limit, cut);
        paragraphs.push_back(std::make_unique<ShapedParagraph>(*library, paragraph, font));
        for (const UnitLine& line :
             wrap_units(paragraphs.back()->units(), width, wanted - planned.size()))
            planned.push_back({paragraphs.size() - 1, line});
    }
    const bool goes_on = planned.size() > max_lines || cut;
    if (planned.size() > max_lines)
        planned.resize(max_lines);

    std::vector<drawn::TextLine> lines;
    for (std::size_t i = 0; i < planned.size(); ++i) {
        const bool last = i + 1 == planned.size();
        const std::optional<long long> ellipsis_within =
            goes_on && last ? std::optional<long long>(width) : std::nullopt;
        lines.push_back(paragraphs[planned[i].paragraph]->place(
            planned[i].units.begin, planned[i].units.end, ellipsis_within));
    }
    return lines;
}

} // namespace forms::x11
