/*
 * Turns label and button descriptions into pixels on a Surface in two stages: layout functions
 * measure text with the surface's FontMetrics into TextLines, and paint functions draw frames,
 * fills and those lines. The lines are laid out first and then handed to paint_label or
 * paint_button, so text measured once can be painted many times. Colours come from the fixed
 * system colour table, and a label's back colour goes through it when it names a system colour.
 */
#include "forms/drawn/control_painter.h"

#include "forms/drawn/bevel.h"
#include "forms/drawn/system_colors.h"
#include "forms/text/ellipsis.h"

#include <algorithm>
#include <climits>
#include <span>

namespace forms::drawn {
namespace {

constexpr int border_width(BorderStyle border) {
    // A single border takes one pixel from each side of the text area; no border takes none.
    return border == BorderStyle::FixedSingle ? 1 : 0;
}

int aligned_x(Alignment alignment, const PixelRect& area, int width) {
    switch (alignment) {
    case Alignment::Left:
        return area.x;
    case Alignment::Right:
        return area.x + area.width - width;
    case Alignment::Center:
        break;
    }
    // Center splits the spare width: an area at x 10 and 100 wide with a 40-wide line gives 10 +
    // 30 = 40.
    return area.x + (area.width - width) / 2;
}

// Draws the rings of a bevel from the outside in; returns the area inside.
PixelRect paint_bevel(Surface& surface, PixelRect rect, std::span<const BevelRing> rings) {
    for (const BevelRing& ring : rings) {
        surface.frame(rect, system_color_rgb(ring.top_left), system_color_rgb(ring.bottom_right));
        // Each next ring is drawn one pixel further in, so a two-ring bevel leaves the area inset
        // twice.
        rect = rect.inset(1);
    }
    return rect;
}

void draw_line(Surface& surface, int x, int baseline, const TextLine& line, Rgb ink,
               const PixelRect& clip) {
    // Lines from the character-by-character layout carry no glyphs and are drawn as text; shaped
    // lines are drawn glyph by glyph.
    if (line.glyphs.empty())
        surface.text(x, baseline, line.text, ink, clip);
    else
        surface.glyphs(x, baseline, line.glyphs, ink, clip);
}

// Ends a plainly drawn line with "…" after what fits with it.
void end_with_ellipsis(TextLine& line, int max_width, const FontMetrics& font) {
    std::vector<TextUnit> units;
    units.reserve(line.text.size());
    // Each character's advance is recorded with a flag marking spaces, for units_before_ellipsis
    // to decide how much is kept.
    for (char32_t c : line.text)
        units.push_back({font.advance(c), c == U' '});
    const bool has_ellipsis = font.draws_plainly(U'\u2026');
    // Three full stops stand in when the font cannot draw U+2026 as it stands.
    const std::u32string mark = has_ellipsis ? U"\u2026" : U"...";
    const int mark_width = has_ellipsis ? font.advance(U'\u2026') : 3 * font.advance(U'.');
    const std::size_t kept = units_before_ellipsis(units, max_width, mark_width);
    line.text.resize(kept);
    line.text += mark;
    // The width is summed again from the mark and the kept advances, so alignment uses the
    // shortened line's width.
    line.width = mark_width;
    for (std::size_t i = 0; i < kept; ++i)
        line.width += static_cast<int>(units[i].advance);
}

} // namespace

bool can_draw(const FontDescription& font) {
    return !font.underline && !font.strikeout && font.charset == 0;
}

PixelRect label_text_area(const LabelDescription& label, const PixelRect& bounds) {
    return bounds.inset(border_width(label.border));
}

std::vector<TextLine> layout_label_text(std::string_view text, const PixelRect& text_area,
                                        const FontMetrics& font) {
    // A line height of zero or less counts as one pixel so the division below cannot divide by
    // zero; with 16-pixel lines a 40-pixel band shows 2 lines, a 10-pixel band still 1, a band of
    // 0 or less none.
    const int line_height = font.line_height() > 0 ? font.line_height() : 1;
    // Only whole lines are shown; one at least, should the band be lower.
    const auto visible_lines = static_cast<std::size_t>(
        text_area.height > 0 ? std::max(1, text_area.height / line_height) : 0);
    // Cleared by the measuring callback as soon as any measured character is one the font does not
    // draw plainly.
    bool plain = true;
    // One line more than is shown tells whether the text goes on.
    std::vector<LaidOutLine> laid_out =
        layout_lines(text, text_area.width, visible_lines + 1, [&font, &plain](char32_t c) {
            plain = plain && font.draws_plainly(c);
            return font.advance(c);
        });
    // Shaping is tried only for such text; when the backend cannot shape, the
    // character-by-character layout is used anyway.
    if (!plain) {
        if (auto shaped = font.shape_lines(text, text_area.width, visible_lines))
            return std::move(*shaped);
    }
    // The extra line asked for exists only when the text goes on past the visible ones; it is then
    // dropped.
    const bool goes_on = laid_out.size() > visible_lines;
    laid_out.resize(std::min(laid_out.size(), visible_lines));
    std::vector<TextLine> lines;
    lines.reserve(laid_out.size());
    for (LaidOutLine& line : laid_out)
        lines.push_back({std::move(line.text), {}, line.width});
    // With no visible lines there is no last line to end with the mark.
    if (goes_on && !lines.empty())
        end_with_ellipsis(lines.back(), text_area.width, font);
    return lines;
}

TextLine layout_caption(std::string_view text, const FontMetrics& font) {
    std::vector<LaidOutLine> laid_out =
        layout_lines(text, INT_MAX, 1, [&font](char32_t c) { return font.advance(c); });
    // Text that lays out no line gives an empty caption of width 0; a caption is measured only
    // with advance and never shaped.
    if (laid_out.empty())
        return {};
    return {std::move(laid_out.front().text), {}, laid_out.front().width};
}

void paint_label(Surface& surface, const LabelDescription& label, const PixelRect& bounds,
                 const std::vector<TextLine>& lines) {
    const FontMetrics& font = surface.font();
    if (label.border == BorderStyle::FixedSingle) {
        const Rgb edge = system_color_rgb(SystemColor::WindowFrame);
        // The frame takes the outer pixel of the bounds; the fill below covers only the area
        // inside it, so it leaves the frame as drawn.
        surface.frame(bounds, edge, edge);
    }
    const PixelRect area = label_text_area(label, bounds);
    surface.fill(area, resolve(label.back_color));
    const Rgb ink = system_color_rgb(SystemColor::ButtonText);
    // The first baseline is one ascent below the top of the text area; each later line is one line
    // height lower, all clipped to the area.
    int baseline = area.y + font.ascent();
    for (const TextLine& line : lines) {
        draw_line(surface, aligned_x(label.alignment, area, line.width), baseline, line, ink, area);
        baseline += font.line_height();
    }
}

void paint_button(Surface& surface, const ButtonDescription& button, const PixelRect& bounds,
                  const TextLine& caption, ButtonLook look) {
    const FontMetrics& font = surface.font();
    PixelRect face = bounds;
    // The default button's frame goes outside its bevel, so its bevel and face are one pixel
    // smaller on each side.
    if (button.is_default) {
        const Rgb frame = system_color_rgb(default_button_frame);
        surface.frame(face, frame, frame);
        face = face.inset(1);
    }
    // Pushed uses the single shadow ring, raised the two-ring bevel; either way `face` becomes
    // what is left inside the rings.
    face = look.pressed ? paint_bevel(surface, face, pushed_button_bevel)
                        : paint_bevel(surface, face, raised_button_bevel);
    surface.fill(face, system_color_rgb(SystemColor::ButtonFace));

    // A pushed button's caption moves down and right by a pixel, as if the
    // face had been pressed in.
    const int shift = look.pressed ? 1 : 0;
    // The caption is centred in the whole bounds, not the face: bounds 75 wide and a caption 35
    // wide put it 20 pixels in, 21 when pushed.
    const int x = bounds.x + (bounds.width - caption.width) / 2 + shift;
    const int top = bounds.y + (bounds.height - font.line_height()) / 2 + shift;
    // Clipping to the face keeps the caption off the frame and the bevel.
    draw_line(surface, x, top + font.ascent(), caption, system_color_rgb(SystemColor::ButtonText),
              face);
    // The focus frame is four pixels inside the bounds, clear of the default frame and the bevel's
    // rings.
    if (look.focused)
        surface.dotted_frame(bounds.inset(4), system_color_rgb(SystemColor::ButtonText));
}

} // namespace forms::drawn
